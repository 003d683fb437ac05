#include "wages/Recalculation.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "wages/FormulaLanguage.h"

#include <QSqlError>
#include <QSqlQuery>

namespace wages {

namespace {

bool run(QSqlQuery &q, const QString &sql, const SqlParams &params)
{
    if (!q.prepare(sql))
        return false;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    return q.exec();
}

} // namespace

bool RecalculateMonth(TdmData &dm, const QString &month)
{
    QSqlDatabase db = dm.db();
    const bool pg = dm.dialect().isPostgres();
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("select F_ID, F_begDate, F_endDate from wg_Month where F_TableName = :m"),
             {{QStringLiteral("m"), month}})
        || !q.next())
        return true; // no such month: nothing to do
    const SqlParams period = {{QStringLiteral("m"), month},
                              {QStringLiteral("b"), q.value(1).toString()},
                              {QStringLiteral("e"), q.value(2).toString()}};
    q.finish();

    // 1. Piecework into f_gz205, in a transaction of its own; a failure is
    //    rolled back quietly and the rest still runs.
    {
        TransactionGuard tx(db);
        QSqlQuery fill(db);
        if (tx.active()
            && run(fill,
                   // One statement for all employees: the period's sums joined in.
                   QStringLiteral("update wg_salaryREC set F_gz205 = agg.total from (select F_EmpCode as code, "
                                  "sum(F_totalprice) as total from wg_ShengChanRec where F_datetime >= :b and F_datetime <= :e "
                                  "group by F_EmpCode) agg where wg_salaryREC.F_Month = :m and wg_salaryREC.F_Code = agg.code"),
                   period))
            tx.commit();
    }

    // 2. Formulas, then entries, all or nothing.
    TransactionGuard tx(db);
    if (!tx.active()) {
        dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return false;
    }
    QSqlQuery items(db);
    if (!run(items, QStringLiteral("select F_code, F_Expression from Sys_wgcols where COALESCE(F_flag,0) = 1 "
                                   "and F_Expression is not null and F_Expression <> '' and F_tblName = 'sys' "
                                   "order by F_CaluOrder"),
             {})) {
        dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return false;
    }
    QList<std::pair<QString, QString>> formulas;
    while (items.next())
        formulas.append({items.value(0).toString().trimmed().toLower(), items.value(1).toString()});
    items.finish();
    const SqlParams onlyMonth = {{QStringLiteral("m"), month}};
    for (const auto &[column, formula] : formulas) {
        QString sql;
        if (!IsNumericWageColumn(column) || !ParseFormula(formula, pg, &sql))
            continue; // outside the language: skipped without a word
        // Trial over the month's rows: a failing formula (a zero divisor in
        // some row) is skipped and leaves its column alone. On PostgreSQL a
        // failed statement spoils the transaction, so the trial runs in a
        // savepoint there.
        QSqlQuery trial(db);
        if (pg)
            trial.exec(QStringLiteral("SAVEPOINT formula_trial"));
        const bool trialOk = run(trial, QStringLiteral("select sum(%1) from wg_salaryREC where F_Month = :m").arg(sql), onlyMonth);
        if (pg)
            trial.exec(trialOk ? QStringLiteral("RELEASE SAVEPOINT formula_trial") : QStringLiteral("ROLLBACK TO SAVEPOINT formula_trial"));
        if (!trialOk)
            continue;
        QSqlQuery update(db);
        const QString value = pg ? sql : QStringLiteral("ROUND(%1, 4)").arg(sql);
        if (!run(update, QStringLiteral("update wg_salaryREC set %1 = %2 where F_Month = :m").arg(column, value), onlyMonth)) {
            dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
            return false;
        }
    }

    // 3. Entries of the period replace their item's value.
    QSqlQuery codes(db);
    if (!run(codes, QStringLiteral("select distinct F_Itemcode from wg_EnterOut where F_MakeDate >= :b and F_MakeDate <= :e "
                                   "and COALESCE(F_Itemcode,'') <> ''"),
             period)) {
        dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return false;
    }
    QStringList columns;
    while (codes.next()) {
        const QString c = codes.value(0).toString().trimmed().toLower();
        if (IsNumericWageColumn(c) && !columns.contains(c))
            columns << c;
    }
    codes.finish();
    for (const QString &column : columns) {
        SqlParams p = period;
        p.insert(QStringLiteral("item"), column);
        QSqlQuery update(db);
        if (!run(update,
                 QStringLiteral("update wg_salaryREC set %1 = agg.total from (select F_Code as code, sum(F_Price) as total "
                                "from wg_EnterOut where F_Itemcode = :item and F_MakeDate >= :b and F_MakeDate <= :e "
                                "group by F_Code) agg where wg_salaryREC.F_Month = :m and wg_salaryREC.F_Code = agg.code")
                     .arg(column),
                 p)) {
            dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
            return false;
        }
    }
    if (!tx.commit()) {
        dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return false;
    }
    return true;
}

} // namespace wages
