#pragma once

#include <QString>

class TdmData;

namespace wages {

// Recomputes a wage month in the database: the period's piecework into
// f_gz205, then the formulas of the default item set in calculation order,
// then the period's payable and deduction entries into their columns.
// Reports failures through the data module; false when the formula and
// entry passes were rolled back.
bool RecalculateMonth(TdmData &dm, const QString &month);

} // namespace wages
