#pragma once

#include <QString>
#include <QStringList>

// The formula language of wage items: numbers, the numeric wage columns
// f_gz100..f_gz119, f_gz200..f_gz219, f_gz300..f_gz319 (any letter case),
// + - * / with the usual precedence, unary minus, parentheses and
//   case when <condition> then <expr> [when ...] [else <expr>] end
// with conditions comparing two expressions (= <> < <= > >=) joined by and/or.
// Nothing else: no quotes, comments, semicolons, functions, other names.
namespace wages {

struct FormulaError
{
    int position = -1; // 0-based character position of the fault
    QString message;
};

bool IsNumericWageColumn(const QString &code);
bool IsWageColumn(const QString &code); // numeric or text (f_gzt00..f_gzt09)

// Checks a formula. On success returns true and, when asked, the statement
// text for the back end: every division goes through a guard so that a zero
// divisor fails the statement on both back ends.
bool ParseFormula(const QString &formula, bool postgres, QString *sql, FormulaError *error = nullptr);

// "第 12 个字符附近：…" for the wage item screen.
QString DescribeFormulaError(const QString &formula, const FormulaError &error);

} // namespace wages
