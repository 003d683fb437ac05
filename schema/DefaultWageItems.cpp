/*
 * Builds, once, the 70 default wage item rows and supplies the income tax formula text. The
 * anonymous build() walks four code ranges in a fixed order and gives each code a category and a
 * fallback calculation order. It then overlays the static named entry, if the code has one, and
 * finally forces the formulas of f_gz116 and f_gz118. DefaultWageItems() keeps the result in a
 * function-local static, so every caller gets the same list, built on the first call.
 */
#include "schema/DefaultWageItems.h"

#include <QHash>

namespace {

// Static data for one named row. A null expression pointer becomes an empty QString when it is
// copied into the row.
struct Def
{
    const char *name;
    bool inUse;
    int order;
    const char *expression;
};

// Adds the twenty category-2 columns f_gz200..f_gz219 and subtracts the twenty category-3 columns
// f_gz300..f_gz319, one term for each code the loops below create in those ranges.
QString grossPayFormula()
{
    return QStringLiteral(
        "(f_gz200+f_gz201+f_gz202 +f_gz203+f_gz204+f_gz205+f_gz206+f_gz207+f_gz208+f_gz209+"
        "f_gz210+f_gz211+f_gz212 +f_gz213+f_gz214+f_gz215+f_gz216+f_gz217+f_gz218+f_gz219) - "
        "(f_gz300+f_gz301+f_gz302+f_gz303+f_gz304+f_gz305+f_gz306+f_gz307+f_gz308+f_gz309+"
        "f_gz310+f_gz311+f_gz312+f_gz313+f_gz314+f_gz315+f_gz316+f_gz317+f_gz318+f_gz319)");
}

QList<DefaultWageItem> build()
{
    // Named rows; every other column is unnamed and not in use, order 0.
    const QHash<QString, Def> named = {
        {QStringLiteral("f_gz100"), {"出勤日", false, 112, ""}},
        {QStringLiteral("f_gz101"), {"日工资", false, 113, ""}},
        {QStringLiteral("f_gz102"), {"加班时数", true, 116, ""}},
        {QStringLiteral("f_gz103"), {"时工资", true, 117, ""}},
        {QStringLiteral("f_gz107"), {"", true, 0, ""}},
        {QStringLiteral("f_gz108"), {"", true, 0, ""}},
        {QStringLiteral("f_gz111"), {"", true, 0, ""}},
        {QStringLiteral("f_gz112"), {"", true, 0, ""}},
        {QStringLiteral("f_gz115"), {"实发工资", false, 325, ""}},
        {QStringLiteral("f_gz116"), {"应发工资", true, 305, nullptr}},
        {QStringLiteral("f_gz117"),
         {"应纳税所得额", false, 310, "case when f_gz116 > 3500 then f_gz116 - 3500 else 0 end"}},
        {QStringLiteral("f_gz118"), {"个人所得税", false, 315, nullptr}},
        {QStringLiteral("f_gz119"), {"税后工资", false, 320, "(f_gz116-f_gz118)"}},
        {QStringLiteral("f_gz200"), {"基本工资", true, 100, ""}},
        {QStringLiteral("f_gz201"), {"职务津贴", true, 120, ""}},
        {QStringLiteral("f_gz202"), {"全勒奖金", true, 125, ""}},
        {QStringLiteral("f_gz203"), {"夜餐补贴", false, 135, ""}},
        {QStringLiteral("f_gz204"), {"其他津贴", false, 140, ""}},
        {QStringLiteral("f_gz205"), {"计件工资", true, 105, ""}},
        {QStringLiteral("f_gz206"), {"考勤工资", false, 115, "f_gz100 * f_gz101"}},
        {QStringLiteral("f_gz207"), {"加班工资", true, 130, "f_gz102 * f_gz103"}},
        {QStringLiteral("f_gz208"), {"计时工资", false, 110, ""}},
        {QStringLiteral("f_gz300"), {"伙食费", true, 205, ""}},
        {QStringLiteral("f_gz301"), {"住宿费", true, 210, ""}},
        {QStringLiteral("f_gz302"), {"其他费用", false, 215, ""}},
        {QStringLiteral("f_gzt00"), {"备注", false, 400, ""}},
        {QStringLiteral("f_gzt01"), {"扣款事由", true, 450, ""}},
        {QStringLiteral("f_gzt05"), {"", true, 0, ""}},
        {QStringLiteral("f_gzt09"), {"签名", true, 500, ""}},
    };

    // Calculation order: the payable and deduction formulas first (gross pay
    // adds them up), then gross pay, taxable income, tax, after-tax pay.
    const QHash<QString, int> calc = {
        {QStringLiteral("f_gz116"), 100}, {QStringLiteral("f_gz117"), 110},
        {QStringLiteral("f_gz118"), 120}, {QStringLiteral("f_gz119"), 130},
        {QStringLiteral("f_gz115"), 140},
    };

    QList<DefaultWageItem> rows;
    auto add = [&](const QString &code, int category, int calcOrder) {
        DefaultWageItem r;
        r.code = code;
        r.category = category;
        // The calc table overrides the range-based order only for its five codes. For example,
        // f_gz116 would get 70 + 16 = 86 from the first loop but takes 100 instead.
        r.calcOrder = calc.value(code, calcOrder);
        // Category-4 rows (f_gzt00..f_gzt09) get width 100 and alignment 0 instead of the struct
        // defaults 70 and 2.
        if (category == 4) {
            r.width = 100;
            r.alignment = 0;
        }
        const auto it = named.constFind(code);
        if (it != named.constEnd()) {
            r.name = QString::fromUtf8(it->name);
            r.inUse = it->inUse;
            r.order = it->order;
            r.expression = it->expression ? QString::fromUtf8(it->expression) : QString();
        }
        // These two formulas are assigned after the named overlay, so the null expressions those
        // two codes have in the table never reach the row.
        if (code == QLatin1String("f_gz116"))
            r.expression = grossPayFormula();
        else if (code == QLatin1String("f_gz118"))
            r.expression = DefaultIncomeTaxFormula();
        r.keepFlag = code == QLatin1String("f_gz205");
        r.keepAll = code == QLatin1String("f_gzt00");
        rows << r;
    };
    // Rows are appended range by range, giving the list order 100..119, 200..219, 300..319, then
    // t00..t09. That is 20 + 20 + 20 + 10 = 70 rows.
    for (int i = 100; i < 120; ++i)
        add(QStringLiteral("f_gz%1").arg(i), 1, 70 + (i - 100));
    for (int i = 200; i < 220; ++i)
        add(QStringLiteral("f_gz%1").arg(i), 2, 10 + (i - 200));
    for (int i = 300; i < 320; ++i)
        add(QStringLiteral("f_gz%1").arg(i), 3, 40 + (i - 300));
    // Width 2 with fill '0' turns i = 0..9 into f_gzt00..f_gzt09.
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("f_gzt%1").arg(i, 2, 10, QLatin1Char('0')), 4, 200 + i);
    return rows;
}

} // namespace

const QList<DefaultWageItem> &DefaultWageItems()
{
    // C++ initialises a function-local static exactly once, even when several threads make the
    // first call together.
    static const QList<DefaultWageItem> rows = build();
    return rows;
}

QString DefaultIncomeTaxFormula()
{
    // Progressive brackets on f_gz117. For example, 5000 lies in 4500..9000 and gives 5000*0.2-555
    // = 445, while 1000 gives 1000*.03 = 30.
    return QStringLiteral(
        "case when f_gz117<1500 then f_gz117*.03 else (case when f_gz117>=1500 and f_gz117<4500 "
        "then f_gz117*0.1-105 else (case when f_gz117>=4500 and f_gz117<9000 then "
        "f_gz117*0.2-555 else (case when f_gz117>=9000 and f_gz117<35000 then "
        "f_gz117*0.25-1005 else (case when f_gz117>=35000 and f_gz117<55000 then "
        "f_gz117*0.3-2755 else (case when f_gz117>=55000 and f_gz117<80000 then "
        "f_gz117*0.35-5505 else f_gz117*0.45-13505 end)end)end)end)end)end");
}
