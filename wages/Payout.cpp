#include "wages/Payout.h"

#include "core/DataDm.h"
#include "wages/Denominations.h"

#include <QSqlQuery>
#include <QStringList>

namespace wages {

bool BuildPayout(TdmData &dm, const QString &month, const QString &deptPrefix)
{
    if (!dm.EnsureScratchTable(QStringLiteral("tempWagePutOut")))
        return false;
    QSqlDatabase db = dm.db();
    TransactionGuard tx(db);
    QSqlQuery q(db);
    if (!tx.active() || !q.exec(QStringLiteral("delete from tempWagePutOut")))
        return false;
    QString sql = QStringLiteral("select F_Code, F_Name, F_Dept, F_gz115 from wg_salaryREC where F_Month = :m");
    if (!deptPrefix.trimmed().isEmpty())
        sql += QStringLiteral(" and COALESCE(F_Dept,'') like :d escape '\\'");
    sql += QStringLiteral(" order by F_Code");
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.prepare(sql))
        return false;
    rows.bindValue(QStringLiteral(":m"), month);
    if (!deptPrefix.trimmed().isEmpty())
        rows.bindValue(QStringLiteral(":d"), Dialect::escapeLike(deptPrefix) + QLatin1Char('%'));
    if (!rows.exec())
        return false;
    // Read every row first: PostgreSQL streams a forward-only result and
    // would lose it to the next statement (even a prepare).
    QList<QVariantList> wageRows;
    while (rows.next())
        wageRows.append({rows.value(0), rows.value(1), rows.value(2), rows.value(3)});
    rows.finish();
    QStringList holders;
    for (const QString &c : DenominationColumns())
        holders << QLatin1Char(':') + c;
    if (!q.prepare(QStringLiteral("insert into tempWagePutOut (F_Code, F_Name, F_dept, F_Price, %1) values (:code, :name, :dept, :price, %2)")
                       .arg(DenominationColumns().join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")))))
        return false;
    for (const QVariantList &row : std::as_const(wageRows)) {
        const Money amount = Money::fromVariant(row[3]);
        const Denominations counts = BreakDown(amount);
        q.bindValue(QStringLiteral(":code"), row[0]);
        q.bindValue(QStringLiteral(":name"), row[1]);
        q.bindValue(QStringLiteral(":dept"), row[2]);
        q.bindValue(QStringLiteral(":price"), amount.toDouble());
        for (int i = 0; i < 13; ++i)
            q.bindValue(holders[i], counts[size_t(i)]);
        if (!q.exec())
            return false;
    }
    return tx.commit();
}

} // namespace wages
