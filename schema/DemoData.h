#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// A small factory for a newcomer to look at: 3 departments, 60 employees,
// 4 products with 6 processes each, three months of daily piecework ending
// with the month before `today`, and that month as a wage month.
namespace DemoData {

bool fill(QSqlDatabase db, const QDate &today, QString *error);

} // namespace DemoData
