/*
 * Converts amounts between doubles, QVariants, text and a fixed count of ten-thousandths, and
 * rounds them in both half-away and half-even styles. Text parsing drops grouping commas and yen
 * signs before a pattern match, and everything else is integer arithmetic on the raw count.
 * Products go through a 128-bit intermediate so that eight decimals can be rounded back to four.
 * MoneyToCapitals rounds to cents first and then pairs each digit with a unit character, working
 * from the lowest digit up.
 */
#include "platform/data/Money.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// Exact integer power of ten for small n. A negative n gives 1.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Money Money::fromDouble(double value)
{
    // std::llround rounds half away from zero. For example, 1.23456 becomes 12345.6 after scaling
    // and is stored as raw 12346.
    return Money(static_cast<std::int64_t>(std::llround(value * Scale)));
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString) {
        Money m;
        if (parse(value.toString(), &m))
            return m;
    }
    return fromDouble(value.toDouble());
}

bool Money::parse(const QString &text, Money *out)
{
    // Commas and both yen characters are removed anywhere in the text, so "1,2,3" is read as 123.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xFFE5)); // ￥
    t.remove(QChar(0x00A5)); // ¥
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = re.match(t);
    // An input needs at least one digit on either side of the point, so "." and "-" are rejected.
    // More than 14 integer digits are refused because 10^14 × 10000 = 10^18 still fits in int64.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()) || m.captured(2).size() > 14)
        return false;
    QString frac = m.captured(3);
    // Digits past the fourth decimal round half away from zero.
    bool roundUp = frac.size() > 4 && frac[4] >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    std::int64_t raw = m.captured(2).toLongLong() * Scale + frac.toLongLong() + (roundUp ? 1 : 0);
    if (m.captured(1) == QLatin1String("-"))
        raw = -raw;
    *out = Money(raw);
    return true;
}

QString Money::toString() const
{
    // Sign and magnitude are written separately, so raw -12345 prints as "-1.2345" and raw -5 as
    // "-0.0005".
    const std::int64_t a = std::llabs(m_raw);
    return (m_raw < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Scale) + QLatin1Char('.')
        + QStringLiteral("%1").arg(a % Scale, 4, 10, QLatin1Char('0'));
}

Money Money::roundedHalfAway(int decimals) const
{
    // step is the raw unit of the last digit kept. With decimals 2 the step is 100, and raw 12350
    // becomes (12350 + 50) / 100 × 100 = 12400. Out-of-range decimals are clamped to 0..4.
    const std::int64_t step = pow10(4 - qBound(0, decimals, 4));
    const std::int64_t a = std::llabs(m_raw);
    const std::int64_t r = (a + step / 2) / step * step;
    return Money(m_raw < 0 ? -r : r);
}

Money Money::roundedHalfEven(int decimals) const
{
    const std::int64_t step = pow10(4 - qBound(0, decimals, 4));
    const std::int64_t a = std::llabs(m_raw);
    std::int64_t q = a / step;
    const std::int64_t rest = a % step;
    // A remainder of exactly half a step rounds to the even quotient. With step 100, raw 12350
    // gives q 123, which is odd, so the result is 12400. Raw 12250 keeps q 122 and gives 12200.
    if (rest * 2 > step || (rest * 2 == step && (q % 2) == 1))
        ++q;
    return Money(m_raw < 0 ? -q * step : q * step);
}

Money Money::product(Money a, Money b)
{
    // The raw product carries eight decimals. __int128 keeps it from overflowing before it is
    // divided back to four.
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    // Division truncates toward zero, so any rounding step moves q away from zero in the direction
    // of p's sign. For example, 1.5 × 0.0001 gives p = 15000 and q = 1. The remainder is exactly
    // half and q is odd, so q becomes 2.
    __int128 q = p / Scale;
    const __int128 rest = p % Scale;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > Scale || (twice == Scale && (q % 2 != 0)))
        q += p < 0 ? -1 : 1;
    return Money(static_cast<std::int64_t>(q));
}

QString MoneyToCapitals(double amount)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // The units are indexed from the least significant digit: the first entry pairs with the last
    // digit of the cent count.
    static const QString units = QStringLiteral("分角元拾佰千万拾佰千亿十佰千");
    // Two decimals, half away from zero, no sign.
    const Money m = Money::fromDouble(std::fabs(amount)).roundedHalfAway(2);
    // Raw ten-thousandths are turned into whole cents. Short values are padded to three digits so
    // that yuan, jiao and fen all appear.
    const std::int64_t cents = m.raw() / 100;
    const QString text = QString::number(cents);
    const QString formatted = text.size() < 3 ? text.rightJustified(3, QLatin1Char('0')) : text;
    QString result;
    for (int k = 0; k < formatted.size(); ++k) {
        const QChar d = formatted[formatted.size() - 1 - k];
        if (k >= units.size())
            break; // beyond the routine's range
        result.prepend(units[k]);
        result.prepend(digits[d.digitValue()]);
    }
    // When jiao and fen are both zero, the last two digit-and-unit pairs (four characters) are
    // replaced by the closing character. For example, 12.00 gives cents "1200", and its fen and
    // jiao pairs are dropped.
    if (formatted.endsWith(QStringLiteral("00")))
        result = result.left(result.size() - 4) + QStringLiteral("整");
    return result;
}
