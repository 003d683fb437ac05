#pragma once

#include "platform/data/Money.h"

#include <array>

#include <QStringList>

namespace wages {

// Notes and coins to pay an amount in cash: 100, 50, 20, 10, 5, 2, 1 yuan,
// 5, 2, 1 jiao, 5, 2, 1 fen, counted greedily. The fen are the fraction
// rounded half to even; nothing is counted for an amount of 0 or below.
using Denominations = std::array<int, 13>;
Denominations BreakDown(Money amount);

// Column names of the counts, in the same order (F_yibai ... F_yifen).
const QStringList &DenominationColumns();

} // namespace wages
