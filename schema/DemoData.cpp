/*
 * Fills a new database with a repeatable demo factory inside one transaction. Employees are
 * inserted first. Next come the product processes, whose generated IDs are collected, and then
 * three months of daily piecework records that refer to those IDs and employee codes. Last come
 * the wage month's register row, its copy of the 'sys' item set and one wage row per working
 * employee. Because the seed is fixed, the same today always yields the same names and amounts,
 * and any failed statement rolls back the whole fill and reports the driver's error.
 */
#include "schema/DemoData.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace DemoData {

namespace {

// code is a two-digit process code. It is appended to the product name to form the process row's
// F_Code.
struct Process
{
    QString code, name;
    qint64 priceTenThousandths; // piece price in 1/10000 yuan
};

struct Product
{
    QString name, spec, type;
    QList<Process> processes;
};

// Formats an amount held in 1/10000 yuan as a decimal string with four places, using integer
// division so no floating-point rounding occurs. For example, 35000 gives "3.5000" and 1200 gives
// "0.1200".
QString money(qint64 tenThousandths)
{
    return QString::number(tenThousandths / 10000) + QLatin1Char('.')
        + QStringLiteral("%1").arg(std::llabs(tenThousandths % 10000), 4, 10, QLatin1Char('0'));
}

} // namespace

bool fill(QSqlDatabase db, const QDate &today, QString *error)
{
    // Every rng.bounded() call consumes the sequence in turn, so adding, removing or reordering a
    // call changes all the data generated after it.
    QRandomGenerator rng(20240101); // the same factory every time
    QSqlQuery q(db);
    // Releases the query before rolling back, and returns false so each step can simply `return
    // fail()`.
    auto fail = [&]() {
        if (error)
            *error = q.lastError().text();
        q = QSqlQuery();
        db.rollback();
        return false;
    };
    // The transaction makes the fill all or nothing. Without it, each insert would commit on its
    // own and a failure would leave a half-filled database.
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }

    const QStringList depts = {QStringLiteral("裁剪车间"), QStringLiteral("缝制车间"), QStringLiteral("包装车间")};
    const QStringList surnames = {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"),
                                  QStringLiteral("刘"), QStringLiteral("陈"), QStringLiteral("杨"),
                                  QStringLiteral("黄"), QStringLiteral("赵"), QStringLiteral("吴"),
                                  QStringLiteral("周"), QStringLiteral("徐"), QStringLiteral("孙")};
    const QStringList given = {QStringLiteral("秀英"), QStringLiteral("建国"), QStringLiteral("丽娟"),
                               QStringLiteral("志强"), QStringLiteral("海燕"), QStringLiteral("小红"),
                               QStringLiteral("桂芳"), QStringLiteral("明"), QStringLiteral("静"),
                               QStringLiteral("伟"), QStringLiteral("春梅"), QStringLiteral("德华"),
                               QStringLiteral("玉兰"), QStringLiteral("晓东"), QStringLiteral("红霞")};

    struct Emp
    {
        QString code, name, dept, bank;
    };
    QList<Emp> emps;
    q.prepare(QStringLiteral("INSERT INTO t_employee (F_Code, F_Name, F_Sex, F_Dept, F_Duty, F_Phone, F_bank, "
                             "F_Mem, F_Flag, F_ImagePath, F_birthday, F_begDate) "
                             "VALUES (:code, :name, :sex, :dept, :duty, :phone, :bank, '', :flag, '', :birth, :beg)"));
    // Sixty employees coded 1001..1060, with departments assigned round-robin by i % 3.
    for (int i = 0; i < 60; ++i) {
        Emp e;
        e.code = QStringLiteral("%1").arg(1001 + i);
        e.name = surnames[rng.bounded(surnames.size())] + given[rng.bounded(given.size())];
        e.dept = depts[i % 3];
        // The card suffix steps by 7, from 3000 for i = 0 up to 3413 for i = 59.
        e.bank = QStringLiteral("6222 0212 0000 %1").arg(3000 + i * 7, 4, 10, QLatin1Char('0'));
        emps << e;
        // Every surname is one character, so mid(1) recovers the given name. Its index in the list
        // decides the sex: an even index means female.
        const bool female = given.indexOf(e.name.mid(1)) % 2 == 0;
        q.bindValue(QStringLiteral(":code"), e.code);
        q.bindValue(QStringLiteral(":name"), e.name);
        q.bindValue(QStringLiteral(":sex"), female ? QStringLiteral("女") : QStringLiteral("男"));
        q.bindValue(QStringLiteral(":dept"), e.dept);
        // i = 0, 20 and 40 fall in departments 0, 2 and 1, so each department gets exactly one
        // employee with the other duty.
        q.bindValue(QStringLiteral(":duty"), i % 20 == 0 ? QStringLiteral("组长") : QStringLiteral("操作工"));
        q.bindValue(QStringLiteral(":phone"), QStringLiteral("138%1").arg(10000000 + i * 7919));
        q.bindValue(QStringLiteral(":bank"), e.bank);
        // Index 59 is also left out of the piecework and wage loops below, which stop at e = 58.
        q.bindValue(QStringLiteral(":flag"), i == 59 ? 1 : 0); // one has left
        // The day is capped at 28 so that every generated month/day pair is a valid date.
        q.bindValue(QStringLiteral(":birth"), QDate(1975 + i % 25, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
        q.bindValue(QStringLiteral(":beg"), QDate(2015 + i % 10, 1 + (i * 5) % 12, 1 + (i * 3) % 28).toString(Qt::ISODate));
        if (!q.exec())
            return fail();
    }

    const QList<Product> products = {
        {QStringLiteral("男式衬衫"), QStringLiteral("M-XXL"), QStringLiteral("上衣"),
         {{QStringLiteral("01"), QStringLiteral("裁片"), 3500}, {QStringLiteral("02"), QStringLiteral("合肩"), 2000},
          {QStringLiteral("03"), QStringLiteral("上领"), 6000}, {QStringLiteral("04"), QStringLiteral("上袖"), 5000},
          {QStringLiteral("05"), QStringLiteral("锁眼钉扣"), 2500}, {QStringLiteral("06"), QStringLiteral("整烫包装"), 3000}}},
        {QStringLiteral("女式连衣裙"), QStringLiteral("S-XL"), QStringLiteral("裙装"),
         {{QStringLiteral("01"), QStringLiteral("裁片"), 4500}, {QStringLiteral("02"), QStringLiteral("拼腰"), 8000},
          {QStringLiteral("03"), QStringLiteral("上拉链"), 6500}, {QStringLiteral("04"), QStringLiteral("卷边"), 3000},
          {QStringLiteral("05"), QStringLiteral("钉商标"), 1200}, {QStringLiteral("06"), QStringLiteral("整烫包装"), 3500}}},
        {QStringLiteral("休闲裤"), QStringLiteral("28-36"), QStringLiteral("裤装"),
         {{QStringLiteral("01"), QStringLiteral("裁片"), 3000}, {QStringLiteral("02"), QStringLiteral("做口袋"), 7000},
          {QStringLiteral("03"), QStringLiteral("合裆"), 4000}, {QStringLiteral("04"), QStringLiteral("上腰头"), 5500},
          {QStringLiteral("05"), QStringLiteral("打结"), 1500}, {QStringLiteral("06"), QStringLiteral("整烫包装"), 2800}}},
        {QStringLiteral("夹克"), QStringLiteral("M-XXXL"), QStringLiteral("外套"),
         {{QStringLiteral("01"), QStringLiteral("裁片"), 5500}, {QStringLiteral("02"), QStringLiteral("做里布"), 9000},
          {QStringLiteral("03"), QStringLiteral("上拉链"), 7500}, {QStringLiteral("04"), QStringLiteral("绱袖"), 8500},
          {QStringLiteral("05"), QStringLiteral("压明线"), 4000}, {QStringLiteral("06"), QStringLiteral("整烫包装"), 4500}}},
    };
    struct ProcRow
    {
        qint64 id;
        qint64 price;
    };
    QList<ProcRow> procs;
    for (const Product &p : products) {
        for (const Process &pr : p.processes) {
            // The statement is prepared inside the loop because q is reused for the SELECT below,
            // which replaces the prepared statement.
            q.prepare(QStringLiteral("INSERT INTO wg_WorkingProduct (F_Code, F_Name, F_GoodName, F_gxCode, F_spec, "
                                     "F_type, F_unit, F_Price, F_Mem, F_UseFlag) "
                                     "VALUES (:code, :name, :good, :gx, :spec, :type, :unit, :price, '', 0)"));
            q.bindValue(QStringLiteral(":code"), p.name + pr.code);
            q.bindValue(QStringLiteral(":name"), pr.name);
            q.bindValue(QStringLiteral(":good"), p.name);
            q.bindValue(QStringLiteral(":gx"), pr.code);
            q.bindValue(QStringLiteral(":spec"), p.spec);
            q.bindValue(QStringLiteral(":type"), p.type);
            q.bindValue(QStringLiteral(":unit"), QStringLiteral("件"));
            q.bindValue(QStringLiteral(":price"), money(pr.priceTenThousandths));
            if (!q.exec())
                return fail();
            // Takes the highest F_ID as the ID of the row just inserted.
            if (!q.exec(QStringLiteral("SELECT MAX(F_ID) FROM wg_WorkingProduct")) || !q.next())
                return fail();
            // procs ends up with 24 entries in product order, 6 per product, so product * 6 + k
            // selects process k of that product.
            procs << ProcRow{q.value(0).toLongLong(), pr.priceTenThousandths};
        }
    }

    // Three whole months before the current one; the last is the wage month.
    const QDate thisMonth(today.year(), today.month(), 1);
    // With today in month M, records run from the 1st of month M-3 to the last day of month M-1,
    // and month M-1 is the wage month.
    const QDate first = thisMonth.addMonths(-3);
    const QDate last = thisMonth.addDays(-1);
    const QDate wageFirst = thisMonth.addMonths(-1);
    QHash<QString, qint64> pieceTotal; // employee code -> wage month's piecework
    q.prepare(QStringLiteral("INSERT INTO wg_ShengChanRec (F_datetime, F_ShengChanCode, F_EmpCode, F_EmpName, "
                             "F_gxID, F_price, F_amount, F_totalprice, F_dept, F_Bank, F_EditDate, F_Mem) "
                             "VALUES (:d, :order, :code, :name, :gx, :price, :amount, :total, :dept, '', :d, '')"));
    // Sundays are skipped and produce no records.
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            continue;
        const QString day = d.toString(Qt::ISODate);
        // e < 59 leaves out the last employee, who is flagged as having left.
        for (int e = 0; e < 59; ++e) {
            const int records = 1 + rng.bounded(2);
            for (int r = 0; r < records; ++r) {
                // The product rotates with both employee and month, so each employee works on one
                // product per month. For example, e = 2 in month 5 gives (2+5)%4 = 3.
                const int product = (e + d.month()) % 4;
                const ProcRow &p = procs[product * 6 + rng.bounded(6)];
                // amount is between 20 and 119, and total stays in 1/10000 yuan. For example,
                // price 3500 × 50 = 175000, which is written as "17.5000".
                const int amount = 20 + rng.bounded(100);
                const qint64 total = p.price * amount;
                q.bindValue(QStringLiteral(":d"), day);
                // The order code is "SC" plus yyyyMM plus the product number 1..4, so records
                // share one order per product per month.
                q.bindValue(QStringLiteral(":order"), QStringLiteral("SC%1-%2").arg(d.toString(QStringLiteral("yyyyMM"))).arg(product + 1));
                q.bindValue(QStringLiteral(":code"), emps[e].code);
                q.bindValue(QStringLiteral(":name"), emps[e].name);
                q.bindValue(QStringLiteral(":gx"), p.id);
                q.bindValue(QStringLiteral(":price"), money(p.price));
                q.bindValue(QStringLiteral(":amount"), amount);
                q.bindValue(QStringLiteral(":total"), money(total));
                q.bindValue(QStringLiteral(":dept"), emps[e].dept);
                if (!q.exec())
                    return fail();
                // Only days from the first of the wage month on count toward that month's
                // piecework total.
                if (d >= wageFirst)
                    pieceTotal[emps[e].code] += total;
            }
        }
    }

    // The wage month: its register row, its copy of the item set and one
    // wage row per working employee.
    const QString month = wageFirst.toString(QStringLiteral("yyyyMM"));
    // The yyyyMM month code stored as F_TableName also tags the copied item set and the wage rows.
    // The register row is stamped 09:00 on the first of the current month and covers the wage
    // month from its first day to its last.
    q.prepare(QStringLiteral("INSERT INTO wg_Month (F_Year, F_Month, F_TableName, F_cnTitle, F_createTime, "
                             "F_creater, F_begDate, F_endDate) VALUES (:y, :m, :code, :title, :created, 'admin', :beg, :end)"));
    q.bindValue(QStringLiteral(":y"), wageFirst.year());
    q.bindValue(QStringLiteral(":m"), wageFirst.month());
    q.bindValue(QStringLiteral(":code"), month);
    q.bindValue(QStringLiteral(":title"), wageFirst.toString(QStringLiteral("yyyy年MM月工资表")));
    q.bindValue(QStringLiteral(":created"), QDateTime(thisMonth, QTime(9, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    q.bindValue(QStringLiteral(":beg"), wageFirst.toString(Qt::ISODate));
    q.bindValue(QStringLiteral(":end"), last.toString(Qt::ISODate));
    if (!q.exec())
        return fail();
    // Copies every row of the 'sys' item template, as written by install, under the month code, so
    // the wage month gets its own editable item set.
    q.prepare(QStringLiteral("INSERT INTO Sys_wgcols (F_tblName, F_Code, F_Name, F_Flag, F_Expression, F_Width, "
                             "F_ReadOnly, F_Visible, F_Order, F_Alignment, F_i, F_caluOrder) "
                             "SELECT :month, F_Code, F_Name, F_Flag, F_Expression, F_Width, F_ReadOnly, F_Visible, "
                             "F_Order, F_Alignment, F_i, F_caluOrder FROM Sys_wgcols WHERE F_tblName = 'sys'"));
    q.bindValue(QStringLiteral(":month"), month);
    if (!q.exec())
        return fail();
    q.prepare(QStringLiteral("INSERT INTO wg_salaryREC (F_Month, F_Code, F_Name, F_Dept, F_Bank, F_gz102, F_gz103, "
                             "F_gz200, F_gz205, F_gz207, F_gz300, F_gz301, F_gz116) "
                             "VALUES (:month, :code, :name, :dept, :bank, :hours, :rate, :basic, :piece, :overtime, "
                             ":food, :room, :gross)"));
    // Amounts are in 1/10000 yuan: basic pay 800, overtime 15 per hour for 0..19 hours, food 150,
    // and lodging 100 only for odd e.
    for (int e = 0; e < 59; ++e) {
        const qint64 basic = 800 * 10000;
        const qint64 piece = pieceTotal.value(emps[e].code);
        const int hours = rng.bounded(20);
        const qint64 rate = 15 * 10000;
        const qint64 overtime = hours * rate;
        const qint64 food = 150 * 10000, room = (e % 2 ? 100 : 0) * 10000;
        q.bindValue(QStringLiteral(":month"), month);
        q.bindValue(QStringLiteral(":code"), emps[e].code);
        q.bindValue(QStringLiteral(":name"), emps[e].name);
        q.bindValue(QStringLiteral(":dept"), emps[e].dept);
        q.bindValue(QStringLiteral(":bank"), emps[e].bank);
        q.bindValue(QStringLiteral(":hours"), hours);
        q.bindValue(QStringLiteral(":rate"), money(rate));
        q.bindValue(QStringLiteral(":basic"), money(basic));
        q.bindValue(QStringLiteral(":piece"), money(piece));
        q.bindValue(QStringLiteral(":overtime"), money(overtime));
        q.bindValue(QStringLiteral(":food"), money(food));
        q.bindValue(QStringLiteral(":room"), money(room));
        // Gross uses the same sign rule as the gross pay formula, applied to the columns filled
        // here. For example, odd e with piecework 3000 and 10 hours gives 800+3000+150-150-100 =
        // 3700.
        q.bindValue(QStringLiteral(":gross"), money(basic + piece + overtime - food - room));
        if (!q.exec())
            return fail();
    }
    // The query is released before the commit, as fail() does before a rollback.
    q = QSqlQuery();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace DemoData
