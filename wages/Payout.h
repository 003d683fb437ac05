#pragma once

#include <QString>

class TdmData;

namespace wages {

// Rebuilds the connection's tempWagePutOut for a month: one row per wage row
// with the net pay (f_gz115) and its notes and coins, the rows of
// departments beginning with `deptPrefix` when it is not blank.
// False (rolled back) on a database failure.
bool BuildPayout(TdmData &dm, const QString &month, const QString &deptPrefix = QString());

} // namespace wages
