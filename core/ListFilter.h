#pragma once

#include "core/DataDm.h"

#include <QString>

namespace platform {
class DateCheckEdit;
}

// The conditions of a list statement built from a filter panel: every value
// is bound, and LIKE values are plain text (% and _ match themselves).
class ListFilter
{
public:
    enum Match { Prefix, Contains };

    explicit ListFilter(QString select) : m_sql(std::move(select)) {}

    // Text dates "yyyy-MM-dd" from the ticked pickers.
    void dateRange(const QString &column, const platform::DateCheckEdit *from, const platform::DateCheckEdit *to);
    // A null column reads as empty text.
    void like(const QString &column, const QString &value, Match match);
    void equals(const QString &column, const QVariant &value);
    void raw(const QString &condition, const SqlParams &params = {});

    QString statement(const QString &orderBy) const { return m_sql + QStringLiteral(" order by ") + orderBy; }
    const SqlParams &params() const { return m_params; }

private:
    QString bind(const QVariant &value);
    QString m_sql;
    SqlParams m_params;
};
