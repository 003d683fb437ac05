#pragma once

#include <QString>
#include <QVariant>

// Display formats in the pattern language the layouts store:
// "positive;negative;zero" sections of '0' (digit), '#' (optional digit),
// '.' (decimal point), ',' (thousands grouping) and literal text
// ("￥,0.00##;-￥,0.00##", "0.00", "#,##0"). Numbers round half away from
// zero. A blank pattern gives the value's plain text.
QString FormatValue(const QString &pattern, const QVariant &value);
QString FormatNumber(const QString &pattern, double value);
