/*
 * Formats numbers by patterns of up to three ';'-separated sections for positive, negative and
 * zero values. Each section is parsed into literal prefix and suffix plus digit rules; formatAbs
 * renders a magnitude under those rules, FormatNumber picks the section and places the sign, and
 * FormatValue is the QVariant entry point that passes null and non-numeric values through.
 */
#include "platform/data/DisplayFormat.h"

#include "platform/data/Money.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace {

// minInt counts '0's before the point; maxDec counts placeholders after it and minDec is the
// position of the last '0' there. "#,##0.0#" gives minInt 1, minDec 1, maxDec 2 and grouping.
struct Section
{
    QString prefix, suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Literal text is read before and after the first run of digit characters, with the quote marks
// around quoted literals dropped; anything after the suffix, such as a second digit run, is
// ignored. A comma after the point does not turn on grouping.
Section parseSection(const QString &s)
{
    Section sec;
    int i = 0;
    auto isDigitChar = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    QString literal;
    auto takeLiteral = [&](QString &into) {
        while (i < s.size() && !isDigitChar(s[i])) {
            if (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\'')) {
                const QChar q = s[i++];
                while (i < s.size() && s[i] != q)
                    into += s[i++];
                ++i;
            } else {
                into += s[i++];
            }
        }
    };
    takeLiteral(sec.prefix);
    bool afterPoint = false;
    while (i < s.size() && isDigitChar(s[i])) {
        const QChar c = s[i++];
        sec.hasDigits = true;
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                sec.grouping = true;
        } else if (afterPoint) {
            ++sec.maxDec;
            if (c == QLatin1Char('0'))
                sec.minDec = sec.maxDec;
        } else if (c == QLatin1Char('0')) {
            ++sec.minInt;
        }
    }
    takeLiteral(sec.suffix);
    return sec;
}

// Rounds to maxDec places, then drops trailing zeros down to minDec: "0.##" on 2.5 renders "2.50"
// and shows "2.5". A lone integer zero is cleared when no '0' is required before the point, so
// "#.##" on 0.25 shows ".25".
QString formatAbs(const Section &sec, double absValue)
{
    // Exact decimal rounding: through ten-thousandths when they suffice.
    QString digits;
    // The fraction is padded to four digits and cut to maxDec, which is why this path is limited
    // to four places; larger values or more places fall back to QString::number.
    if (sec.maxDec <= 4 && absValue < 9e13) {
        const Money m = Money::fromDouble(absValue).roundedHalfAway(sec.maxDec);
        const std::int64_t raw = m.raw();
        QString frac = QStringLiteral("%1").arg(raw % Money::Scale, 4, 10, QLatin1Char('0')).left(sec.maxDec);
        digits = QString::number(raw / Money::Scale);
        if (sec.maxDec > 0)
            digits += QLatin1Char('.') + frac;
    } else {
        digits = QString::number(absValue, 'f', sec.maxDec);
    }
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decPart = digits.section(QLatin1Char('.'), 1, 1);
    while (decPart.size() > sec.minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    if (intPart == QLatin1String("0") && sec.minInt == 0)
        intPart.clear();
    intPart = intPart.rightJustified(sec.minInt, QLatin1Char('0'));
    // Groups of three from the right: "1234567" becomes "1,234,567".
    if (sec.grouping) {
        for (int p = intPart.size() - 3; p > 0; p -= 3)
            intPart.insert(p, QLatin1Char(','));
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += QLatin1Char('.') + decPart;
    // An empty result, as "#" on 0 leaves, shows as "0".
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

} // namespace

// An empty pattern gives up to 15 significant digits; a first section with no digits gives its
// literals alone.
QString FormatNumber(const QString &pattern, double value)
{
    if (pattern.trimmed().isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    const Section pos = parseSection(sections[0]);
    if (!pos.hasDigits)
        return pos.prefix + pos.suffix;
    // Decide the section on the value as it will show.
    const double shown = std::fabs(value);
    // Zero is judged on the rendered text, so "0.00" on -0.001 renders "0.00", counts as zero,
    // gets no minus sign and uses the third section when there is one.
    const bool zero = formatAbs(pos, shown).remove(QLatin1Char(',')).remove(QLatin1Char('.')).count(QLatin1Char('0'))
        == formatAbs(pos, shown).remove(QLatin1Char(',')).remove(QLatin1Char('.')).size();
    if (zero && sections.size() > 2 && !sections[2].isEmpty()) {
        const Section z = parseSection(sections[2]);
        return z.hasDigits ? z.prefix + formatAbs(z, 0) + z.suffix : z.prefix + z.suffix;
    }
    if (value < 0 && !zero) {
        // A negative section supplies its own sign and literals, "(0.00)" turning -1.5 into
        // "(1.50)"; its digit rules apply only when it has any, else the first section's do.
        if (sections.size() > 1 && !sections[1].isEmpty()) {
            const Section neg = parseSection(sections[1]);
            return neg.prefix + formatAbs(neg.hasDigits ? neg : pos, shown) + neg.suffix;
        }
        return QLatin1Char('-') + pos.prefix + formatAbs(pos, shown) + pos.suffix;
    }
    return pos.prefix + formatAbs(pos, shown) + pos.suffix;
}

// NULL gives an empty string and a value that does not convert to double, such as "abc", its plain
// text.
QString FormatValue(const QString &pattern, const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (pattern.trimmed().isEmpty())
        return value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return FormatNumber(pattern, d);
}
