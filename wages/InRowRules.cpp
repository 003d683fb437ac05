/*
 * Keeps three computed fields of a wage row current as fields change. Each handler reads its
 * inputs as Money and writes the result back as a double.
 */
#include "wages/InRowRules.h"

#include "platform/data/DataSet.h"
#include "platform/data/Money.h"

namespace wages {

namespace {

Money field(platform::DataSet &ds, int number)
{
    return Money::fromVariant(ds.value(QStringLiteral("F_gz%1").arg(number)));
}

} // namespace

void AttachInRowRules(platform::DataSet &rows)
{
    auto attendance = [](platform::DataSet &ds, const QString &) {
        ds.setValue(QStringLiteral("F_gz206"), Money::product(field(ds, 100), field(ds, 101)).toDouble());
    };
    auto overtime = [](platform::DataSet &ds, const QString &) {
        ds.setValue(QStringLiteral("F_gz207"), Money::product(field(ds, 102), field(ds, 103)).toDouble());
    };
    // Adds F_gz200..F_gz219 and subtracts F_gz300..F_gz319, so 3000 + 500 in the first range and
    // 200 in the second give 3300. It is hooked only on F_gz200, so edits to the other summed
    // columns show at the next F_gz200 change.
    auto gross = [](platform::DataSet &ds, const QString &) {
        Money sum;
        for (int i = 200; i < 220; ++i)
            sum += field(ds, i);
        for (int i = 300; i < 320; ++i)
            sum = sum - field(ds, i);
        ds.setValue(QStringLiteral("F_gz116"), sum.toDouble());
    };
    rows.onFieldChange(QStringLiteral("F_gz100"), attendance);
    rows.onFieldChange(QStringLiteral("F_gz101"), attendance);
    rows.onFieldChange(QStringLiteral("F_gz102"), overtime);
    rows.onFieldChange(QStringLiteral("F_gz103"), overtime);
    rows.onFieldChange(QStringLiteral("F_gz200"), gross);
}

} // namespace wages
