// libFuzzer target for the wage formula language: any input either parses
// into a statement made only of the language's pieces or is refused; it
// never crashes. Build with -DPAYROLL_FUZZ=ON and clang.
#include "wages/FormulaLanguage.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString formula = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool pg : {false, true}) {
        QString sql;
        wages::FormulaError error;
        if (!wages::ParseFormula(formula, pg, &sql, &error))
            continue;
        // Nothing but numbers, columns, operators, parentheses and keywords
        // may reach the database.
        static const QRegularExpression allowed(QStringLiteral(
            "^(\\s|\\d|\\.|f_gz[123][01]\\d|COALESCE|payroll_div|CASE|WHEN|THEN|ELSE|END|AND|OR|[-+*/(),=<>])*$"));
        if (!allowed.match(sql).hasMatch())
            std::abort();
        if (sql.contains(QLatin1Char(';')) || sql.contains(QLatin1Char('\'')) || sql.contains(QStringLiteral("--")))
            std::abort();
    }
    return 0;
}
