#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QComboBox;
class TdmData;

namespace wages {

// "yyyyMM" of a date.
QString MonthCode(const QDate &date);
// A registered wage month (a wg_Month row) with this code.
bool MonthExists(TdmData &dm, const QString &month);
// "2024年05月" followed by the screen's own words.
QString MonthHeading(const QString &month, const QString &suffix);
// The month's departments into a filter box; the text typed there stays and
// no change signal is sent.
void FillMonthDepartments(TdmData &dm, QComboBox *combo, const QString &month);

// Registers a wage month with its counting period and a copy of the default
// item set, in one transaction; an existing month is replaced (its rows,
// item copy and register row go) only when `replace` is set. Reports a
// failure with "创建失败，请检查数据连接......".
enum class CreateResult { Created, Exists, Failed };
CreateResult CreateWageMonth(TdmData &dm, const QDate &month, const QDate &from, const QDate &to, bool replace);

// Removes a month: its wage rows, register row and item copy, all or none.
bool DeleteWageMonth(TdmData &dm, const QString &month);

// One zeroed wage row per employee: from the period's piecework, or from the
// register's working employees.
bool FillFromPiecework(TdmData &dm, const QString &month, const QDate &from, const QDate &to);
bool FillFromRegister(TdmData &dm, const QString &month);
// Copies the template month's rows; the listed columns are cleared (0 for
// amounts, empty for texts).
bool CopyFromTemplate(TdmData &dm, const QString &templateMonth, const QString &month, const QStringList &clearColumns);

// The 60 amount columns and the 10 text columns, in order.
const QStringList &AmountColumns();
const QStringList &TextColumns();

} // namespace wages
