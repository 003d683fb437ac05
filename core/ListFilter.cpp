/*
 * Appends " and ..." conditions to a select statement, binding each value as a named parameter in
 * m_params; statement then adds the order clause.
 */
#include "core/ListFilter.h"

#include "platform/widgets/Widgets.h"

QString ListFilter::bind(const QVariant &value)
{
    // Names come from the parameter count: the first bind gives ":f0", the next ":f1".
    const QString name = QStringLiteral("f%1").arg(m_params.size());
    m_params.insert(name, value);
    return QLatin1Char(':') + name;
}

void ListFilter::dateRange(const QString &column, const platform::DateCheckEdit *from, const platform::DateCheckEdit *to)
{
    // yyyy-MM-dd text sorts in date order, so comparing text gives a date range; an unticked
    // picker adds no bound.
    if (from && from->isChecked())
        m_sql += QStringLiteral(" and %1 >= %2").arg(column, bind(from->date().toString(QStringLiteral("yyyy-MM-dd"))));
    if (to && to->isChecked())
        m_sql += QStringLiteral(" and %1 <= %2").arg(column, bind(to->date().toString(QStringLiteral("yyyy-MM-dd"))));
}

void ListFilter::like(const QString &column, const QString &value, Match match)
{
    // Prefix turns "ab" into "ab%", Contains into "%ab%".
    const QString pattern = (match == Contains ? QStringLiteral("%") : QString()) + Dialect::escapeLike(value) + QLatin1Char('%');
    m_sql += QStringLiteral(" and COALESCE(%1,'') like %2 escape '\\'").arg(column, bind(pattern));
}

void ListFilter::equals(const QString &column, const QVariant &value)
{
    m_sql += QStringLiteral(" and COALESCE(%1,'') = %2").arg(column, bind(value));
}

void ListFilter::raw(const QString &condition, const SqlParams &params)
{
    m_sql += QStringLiteral(" and ") + condition;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        m_params.insert(it.key(), it.value());
}
