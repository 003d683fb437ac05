/*
 * Splits a money amount into counts of notes and coins greedily, largest first, filling the 13
 * slots in the order that DenominationColumns names them.
 */
#include "wages/Denominations.h"

namespace wages {

Denominations BreakDown(Money amount)
{
    Denominations counts{};
    if (amount.raw() <= 0)
        return counts;
    std::int64_t yuan = amount.raw() / Money::Scale;
    const std::int64_t fraction = amount.raw() % Money::Scale; // ten-thousandths
    // Fen: the fraction x 100, halves to even (12.5 fen -> 12, 13.5 -> 14).
    std::int64_t fen = fraction / 100;
    const std::int64_t rest = fraction % 100;
    // Using the ten-thousandths noted above, 188.1250 gives yuan 188 and fraction 1250, so fen 12
    // and rest 50; 12 is even and stays, giving one each of 100, 50, 20, 10, 5, 2 and 1 yuan, then
    // one 1-jiao and one 2-fen coin.
    if (rest > 50 || (rest == 50 && fen % 2 == 1))
        ++fen;
    const int yuanValues[] = {100, 50, 20, 10, 5, 2};
    int i = 0;
    for (int v : yuanValues) {
        counts[i++] = int(yuan / v);
        yuan %= v;
    }
    counts[i++] = int(yuan);
    const int fenValues[] = {50, 20, 10, 5, 2};
    for (int v : fenValues) {
        counts[i++] = int(fen / v);
        fen %= v;
    }
    counts[i] = int(fen);
    return counts;
}

const QStringList &DenominationColumns()
{
    static const QStringList columns = {
        QStringLiteral("F_yibai"),  QStringLiteral("F_wushi"),  QStringLiteral("F_ershi"),  QStringLiteral("F_yishi"),
        QStringLiteral("F_wuyuan"), QStringLiteral("F_eryuan"), QStringLiteral("F_yiyuan"), QStringLiteral("F_wujiao"),
        QStringLiteral("F_erjiao"), QStringLiteral("F_yijiao"), QStringLiteral("F_wufen"),  QStringLiteral("F_erfen"),
        QStringLiteral("F_yifen")};
    return columns;
}

} // namespace wages
