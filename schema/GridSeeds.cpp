/*
 * Holds the built-in grid column layouts as one static list and writes them into cfg_Grid.
 * seedGridLayouts walks the list and treats each run of equal keys as one layout. It counts the
 * existing rows once per key and skips the whole key if any exist. Otherwise it inserts the key's
 * rows with F_Order counting up from 0 in list order. Both callers in SchemaInstaller run it
 * inside a transaction they own.
 */
#include "schema/GridSeeds.h"

#include <QSqlError>
#include <QSqlQuery>

const QList<GridSeed> &GridSeeds()
{
    // Fields are key, field, caption, width, alignment, format, footerType and footerValue. Each
    // key's first column carries static footer text, and footerType 2 marks summed columns. Keep
    // each key's rows together, because the seeder notices a new key only when it differs from the
    // previous row's key.
    static const QList<GridSeed> seeds = {
        // Employee register.
        {"empman", "F_Code", "编码", 62, 0, "", 1, "合计"},
        {"empman", "F_Name", "姓名", 59, 0, "", 0, ""},
        {"empman", "F_Sex", "性别", 39, 1, "", 0, ""},
        {"empman", "F_Dept", "部门", 72, 0, "", 0, ""},
        {"empman", "F_Duty", "职务", 70, 0, "", 0, ""},
        {"empman", "F_Phone", "联系电话", 85, 0, "", 0, ""},
        {"empman", "F_bank", "工资卡号", 122, 0, "", 0, ""},
        {"empman", "F_Mem", "备注信息", 133, 0, "", 0, ""},
        // Piecework register.
        {"shengchancountgl", "F_DateTime", "生产日期", 73, 1, "", 1, "合计"},
        {"shengchancountgl", "F_ShengChanCode", "生产单号", 102, 0, "", 0, ""},
        {"shengchancountgl", "F_EmpCode", "员工编号", 59, 0, "", 0, ""},
        {"shengchancountgl", "F_EmpName", "员工姓名", 64, 0, "", 0, ""},
        {"shengchancountgl", "F_Dept", "班组", 82, 0, "", 0, ""},
        {"shengchancountgl", "F_gxCode", "工序编号", 67, 0, "", 0, ""},
        {"shengchancountgl", "F_Name", "工序名称", 71, 0, "", 0, ""},
        {"shengchancountgl", "F_goodName", "产品名称", 73, 0, "", 0, ""},
        {"shengchancountgl", "F_type", "产品类型", 97, 0, "", 0, ""},
        {"shengchancountgl", "F_spec", "产品规格", 95, 0, "", 0, ""},
        {"shengchancountgl", "F_unit", "单位", 69, 1, "", 0, ""},
        {"shengchancountgl", "F_Amount", "数量", 60, 2, "0.##", 2, ""},
        {"shengchancountgl", "F_Price", "计件单价", 78, 2, "￥,0.00##;-￥,0.00##", 0, ""},
        {"shengchancountgl", "F_TotalPrice", "计件金额", 78, 2, "￥,0.00;-￥,0.00", 2, ""},
        {"shengchancountgl", "F_EditDate", "制单日期", 78, 1, "", 0, ""},
        {"shengchancountgl", "F_Mem", "备注信息", 177, 0, "", 0, ""},
        // Payout breakdown.
        {"wageputout", "F_Name", "员工姓名", 64, 0, "", 1, "合计"},
        {"wageputout", "F_Code", "员工编号", 60, 0, "", 0, ""},
        {"wageputout", "F_Price", "实发金额", 84, 2, ",0.00;-,0.00", 2, ""},
        {"wageputout", "F_yibai", "100元", 40, 2, "", 2, ""},
        {"wageputout", "F_wushi", "50元", 40, 2, "", 2, ""},
        {"wageputout", "F_ershi", "20元", 40, 2, "", 2, ""},
        {"wageputout", "F_yishi", "10元", 40, 2, "", 2, ""},
        {"wageputout", "F_wuyuan", "5元", 40, 2, "", 2, ""},
        {"wageputout", "F_eryuan", "2元", 40, 2, "", 2, ""},
        {"wageputout", "F_yiyuan", "1元", 40, 2, "", 2, ""},
        {"wageputout", "F_wujiao", "5角", 40, 2, "", 2, ""},
        {"wageputout", "F_erjiao", "2角", 40, 2, "", 2, ""},
        {"wageputout", "F_yijiao", "1角", 40, 2, "", 2, ""},
        {"wageputout", "F_wufen", "5分", 40, 2, "", 2, ""},
        {"wageputout", "F_erfen", "2分", 40, 2, "", 2, ""},
        {"wageputout", "F_yifen", "1分", 40, 2, "", 2, ""},
        // Deduction and payable entries.
        {"enteroutman", "F_Code", "员工编码", 70, 0, "", 1, "合计"},
        {"enteroutman", "F_Name", "员工姓名", 70, 0, "", 0, ""},
        {"enteroutman", "F_ItemName", "代扣项目", 90, 0, "", 0, ""},
        {"enteroutman", "F_Type", "项目类型", 80, 0, "", 0, ""},
        {"enteroutman", "F_Price", "金额", 80, 2, "￥,0.00##;-￥,0.00##", 2, ""},
        {"enteroutman", "F_Mem", "说明", 150, 0, "", 0, ""},
        {"enteroutman", "F_MakeDate", "支出日期", 80, 1, "", 0, ""},
        {"enteroutman", "F_Maker", "负责人", 70, 0, "", 0, ""},
        {"enterinman", "F_Code", "员工编码", 70, 0, "", 1, "合计"},
        {"enterinman", "F_Name", "员工姓名", 70, 0, "", 0, ""},
        {"enterinman", "F_ItemName", "应发项目", 90, 0, "", 0, ""},
        {"enterinman", "F_Type", "项目类型", 80, 0, "", 0, ""},
        {"enterinman", "F_Price", "金额", 80, 2, "￥,0.00##;-￥,0.00##", 2, ""},
        {"enterinman", "F_Mem", "说明", 150, 0, "", 0, ""},
        {"enterinman", "F_MakeDate", "日期", 80, 1, "", 0, ""},
        {"enterinman", "F_Maker", "负责人", 70, 0, "", 0, ""},
        // Process picker.
        {"dlggxxz", "F_gxcode", "工序编号", 57, 0, "", 1, "合计"},
        {"dlggxxz", "F_Name", "工序名称", 66, 0, "", 0, ""},
        {"dlggxxz", "F_goodName", "商品名称", 74, 0, "", 0, ""},
        {"dlggxxz", "F_type", "类型", 62, 0, "", 0, ""},
        {"dlggxxz", "F_spec", "规格", 58, 0, "", 0, ""},
        {"dlggxxz", "F_unit", "单位", 58, 1, "", 0, ""},
        {"dlggxxz", "F_Price", "计件单价", 70, 2, "￥,0.00##;-￥,0.00##", 2, ""},
        {"dlggxxz", "F_Mem", "备注", 75, 0, "", 0, ""},
    };
    return seeds;
}

namespace Schema {

bool seedGridLayouts(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    // lastKey starts empty and no seed key is empty, so the first seed always triggers a count.
    QString lastKey;
    bool skip = false;
    int order = 0;
    for (const GridSeed &s : GridSeeds()) {
        const QString key = QString::fromUtf8(s.key);
        // If a key appeared again later in the list, it would be counted again, find the rows
        // inserted earlier, and be skipped.
        if (key != lastKey) {
            lastKey = key;
            order = 0;
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM cfg_Grid WHERE F_name = :k"));
            q.bindValue(QStringLiteral(":k"), key);
            if (!q.exec() || !q.next()) {
                if (error)
                    *error = q.lastError().text();
                return false;
            }
            // One existing row is enough to skip every seed of that key. A layout already in the
            // database, including one the user has changed, is therefore never touched, and
            // columns added to the list later are not merged into it.
            skip = q.value(0).toInt() > 0;
        }
        if (skip)
            continue;
        // The statement is prepared per row because q alternates with the count query above.
        // Visible is always 1 and ReadOnly always 0.
        q.prepare(QStringLiteral("INSERT INTO cfg_Grid (F_name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, "
                                 "F_DisplayFormat, F_FooterValue, F_FooterType, F_Alignment, F_Order) "
                                 "VALUES (:k, :f, :c, :w, 1, 0, :fmt, :fv, :ft, :a, :o)"));
        q.bindValue(QStringLiteral(":k"), key);
        q.bindValue(QStringLiteral(":f"), QString::fromUtf8(s.field));
        q.bindValue(QStringLiteral(":c"), QString::fromUtf8(s.caption));
        q.bindValue(QStringLiteral(":w"), s.width);
        q.bindValue(QStringLiteral(":fmt"), QString::fromUtf8(s.format));
        q.bindValue(QStringLiteral(":fv"), QString::fromUtf8(s.footerValue));
        q.bindValue(QStringLiteral(":ft"), s.footerType);
        q.bindValue(QStringLiteral(":a"), s.alignment);
        // order was reset to 0 when the key changed, so each layout numbers its columns 0, 1, 2….
        q.bindValue(QStringLiteral(":o"), order++);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace Schema
