/*
 * Rebuilds the payout scratch table inside one transaction. It ensures and empties tempWagePutOut,
 * then reads the month's wage rows, optionally narrowed to a department prefix, into memory. It
 * then inserts each row's code, name, department and net pay with its BreakDown counts. Any failed
 * step returns false before the commit.
 */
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
    // The clearing happens inside the transaction, so a later failure takes it back together with
    // the inserts.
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
    // On the server rows go in batches of multi-row inserts (one round trip
    // a batch); the embedded database takes one prepared row at a time.
    const int batch = dm.dialect().isPostgres() ? 200 : 1;
    const QString head = QStringLiteral("insert into tempWagePutOut (F_Code, F_Name, F_dept, F_Price, %1) values ")
                             .arg(DenominationColumns().join(QStringLiteral(", ")));
    // This is one row's placeholder group. The 17 must equal the four fixed columns plus the
    // denomination columns, because the bind loop below fills four values plus one per BreakDown
    // count for each row.
    const QString one = QLatin1Char('(') + QStringList(17, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    QSqlQuery insert(db);
    int prepared = 0;
    for (int start = 0; start < wageRows.size(); start += batch) {
        const int n = qMin(batch, int(wageRows.size()) - start);
        // The statement is re-prepared only when the rows per statement change. On the server, 450
        // rows run as 200, 200 and 50, so it is prepared for 200 and again for 50.
        if (n != prepared) {
            if (!insert.prepare(head + QStringList(n, one).join(QLatin1Char(','))))
                return false;
            prepared = n;
        }
        // Positions run on across the batch, so row k of the batch takes placeholders 17k to
        // 17k+16.
        int at = 0;
        for (int i = start; i < start + n; ++i) {
            const QVariantList &row = wageRows[i];
            const Money amount = Money::fromVariant(row[3]);
            const Denominations counts = BreakDown(amount);
            insert.bindValue(at++, row[0]);
            insert.bindValue(at++, row[1]);
            insert.bindValue(at++, row[2]);
            insert.bindValue(at++, amount.toDouble());
            for (int c : counts)
                insert.bindValue(at++, c);
        }
        if (!insert.exec())
            return false;
    }
    return tx.commit();
}

} // namespace wages
