#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// An amount with four decimals, kept as a count of ten-thousandths so that
// sums and roundings are exact.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    // From a stored double (SQLite REAL or a float column): nearest ten-thousandth.
    static Money fromDouble(double value);
    // From database text or a QVariant of any numeric kind.
    static Money fromVariant(const QVariant &value);
    // Parses "1234.5", "-0.25", "1,234.50", "￥12"; false on anything else.
    static bool parse(const QString &text, Money *out);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // "1234.5000": the form written to the database.
    QString toString() const;
    // Rounded to `decimals` (0..4) places, half away from zero.
    Money roundedHalfAway(int decimals) const;
    // Rounded to `decimals` places, half to even.
    Money roundedHalfEven(int decimals) const;

    // a x b to four decimals, the last digit rounded half to even.
    static Money product(Money a, Money b);

    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    constexpr Money operator-() const { return Money(-m_raw); }
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// Chinese capital numerals of an amount, as on a cheque.
QString MoneyToCapitals(double amount);
