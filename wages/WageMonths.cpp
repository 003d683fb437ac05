/*
 * Creates, deletes and fills wage months. A month has three parts sharing its yyyyMM code: a
 * wg_Month row with its period, a copy of the 'sys' item rows in Sys_wgcols, and the employees'
 * wg_salaryREC rows. Creation writes the first two, optionally replacing all three. The salary
 * rows come afterwards from piecework, the register or a template month, and every insert relies
 * on the fixed column order of the two column lists.
 */
#include "wages/WageMonths.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "wages/FormulaLanguage.h"

#include <QComboBox>
#include <QDateTime>
#include <QSqlQuery>

namespace wages {

namespace {

// Binds each parameter by its key with a ':' prefix. Returns false when preparing or executing
// fails, with nothing reported here.
bool exec(QSqlDatabase db, const QString &sql, const SqlParams &params)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    return q.exec();
}

// The three parts of a month, inside the caller's transaction.
bool deleteMonthParts(QSqlDatabase db, const QString &month)
{
    const SqlParams byCode = {{QStringLiteral("m"), month}};
    // Stops at the first failed delete and returns false, leaving the rollback to the caller's
    // transaction.
    return exec(db, QStringLiteral("delete from wg_Month where F_TableName = :m"), byCode)
        && exec(db, QStringLiteral("delete from Sys_wgcols where F_tblName = :m"), byCode)
        && exec(db, QStringLiteral("delete from wg_salaryREC where F_Month = :m"), byCode);
}

QString zeroRowInsert(const QString &source)
{
    // The three-argument arg fills %1, %2 and %3 in one pass. A %1 inside source therefore
    // survives for the caller's own arg, which the Fill functions use for zeroValues.
    return QStringLiteral("insert into wg_salaryREC (F_Month, F_Code, F_Name, F_Bank, F_Dept, %1, %2) %3")
        .arg(AmountColumns().join(QLatin1Char(',')), TextColumns().join(QLatin1Char(',')), source);
}

QString zeroValues()
{
    // Sixty zeros and ten empty strings line up with the 3 x 20 amount columns and the 10 text
    // columns, in that order.
    return QStringList(60, QStringLiteral("0")).join(QLatin1Char(',')) + QLatin1Char(',')
        + QStringList(10, QStringLiteral("''")).join(QLatin1Char(','));
}

} // namespace

const QStringList &AmountColumns()
{
    static const QStringList c = [] {
        QStringList out;
        // Produces F_gz100..F_gz119, then F_gz200..F_gz219, then F_gz300..F_gz319.
        for (int f : {100, 200, 300})
            for (int i = 0; i < 20; ++i)
                out << QStringLiteral("F_gz%1").arg(f + i);
        return out;
    }();
    return c;
}

const QStringList &TextColumns()
{
    static const QStringList c = [] {
        QStringList out;
        for (int i = 0; i < 10; ++i)
            out << QStringLiteral("F_gzt%1").arg(i, 2, 10, QLatin1Char('0'));
        return out;
    }();
    return c;
}

QString MonthCode(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

bool MonthExists(TdmData &dm, const QString &month)
{
    return !month.isEmpty()
        && dm.QueryInteger(QStringLiteral("select F_ID from wg_Month where F_TableName = :m"), {{QStringLiteral("m"), month}}) > 0;
}

QString MonthHeading(const QString &month, const QString &suffix)
{
    // For "202405" and the suffix "月工资表" this gives "2024年05月工资表".
    return month.left(4) + QStringLiteral("年") + month.mid(4, 2) + suffix;
}

void FillMonthDepartments(TdmData &dm, QComboBox *combo, const QString &month)
{
    // The typed text is put back after the refill. Signals are blocked so neither the refill nor
    // the restore emits change notifications.
    const QString typed = combo->currentText();
    combo->blockSignals(true);
    dm.FillComboBox(QStringLiteral("select distinct F_dept from wg_salaryREC where F_Month = :m and COALESCE(F_dept,'') <> ''"),
                    combo, {{QStringLiteral("m"), month}});
    combo->setEditText(typed);
    combo->blockSignals(false);
}

CreateResult CreateWageMonth(TdmData &dm, const QDate &month, const QDate &from, const QDate &to, bool replace)
{
    const QString code = MonthCode(month);
    const SqlParams byCode = {{QStringLiteral("m"), code}};
    const bool exists = MonthExists(dm, code);
    // An existing month is left untouched and reported as Exists unless replace is set.
    if (exists && !replace)
        return CreateResult::Exists;
    bool ok = false;
    {
        TransactionGuard tx(dm.db());
        QSqlDatabase db = dm.db();
        ok = tx.active();
        // Replacing deletes all three parts in the same transaction, so a later failure keeps the
        // old month too.
        if (ok && exists)
            ok = deleteMonthParts(db, code);
        // Adds the month row with its period as yyyy-MM-dd text and copies the 'sys' item set
        // under the new code. Salary rows are left to the Fill functions or CopyFromTemplate.
        ok = ok
            && exec(db,
                    QStringLiteral("insert into wg_Month (F_Year, F_Month, F_TableName, F_cnTitle, F_createTime, F_creater, "
                                   "F_begDate, F_endDate) values (:y, :mo, :m, :title, :created, :creater, :b, :e)"),
                    {{QStringLiteral("y"), month.year()},
                     {QStringLiteral("mo"), month.month()},
                     {QStringLiteral("m"), code},
                     {QStringLiteral("title"), month.toString(QStringLiteral("yyyy年MM月工资表"))},
                     {QStringLiteral("created"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                     {QStringLiteral("creater"), dm.globals().curOperName},
                     {QStringLiteral("b"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("e"), to.toString(QStringLiteral("yyyy-MM-dd"))}})
            && exec(db,
                    QStringLiteral("insert into Sys_wgcols (F_tblName, F_Code, F_Name, F_Flag, F_Expression, F_Width, F_ReadOnly, "
                                   "F_Visible, F_Order, F_Alignment, F_i, F_caluOrder) select :m, F_Code, F_Name, F_Flag, "
                                   "F_Expression, F_Width, F_ReadOnly, F_Visible, F_Order, F_Alignment, F_i, F_caluOrder "
                                   "from Sys_wgcols where F_tblName = 'sys'"),
                    byCode)
            && tx.commit();
    }
    // Every failure, including one to begin the transaction, ends here with the same message.
    if (!ok) {
        dm.ShowMsg(QStringLiteral("创建失败，请检查数据连接......"), MsgError);
        return CreateResult::Failed;
    }
    return CreateResult::Created;
}

bool DeleteWageMonth(TdmData &dm, const QString &month)
{
    TransactionGuard tx(dm.db());
    // All three parts go or none do. A month with no rows still commits and returns true.
    return tx.active() && deleteMonthParts(dm.db(), month) && tx.commit();
}

bool FillFromPiecework(TdmData &dm, const QString &month, const QDate &from, const QDate &to)
{
    // Runs as one statement with no transaction of its own. It adds one zero-valued row per
    // distinct code, name, bank and department among the period's piecework records.
    return exec(dm.db(),
                zeroRowInsert(QStringLiteral("select distinct :m, F_EmpCode, F_EmpName, F_Bank, F_Dept, %1 from wg_ShengChanRec "
                                             "where F_datetime >= :b and F_datetime <= :e"))
                    .arg(zeroValues()),
                {{QStringLiteral("m"), month},
                 {QStringLiteral("b"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                 {QStringLiteral("e"), to.toString(QStringLiteral("yyyy-MM-dd"))}});
}

bool FillFromRegister(TdmData &dm, const QString &month)
{
    // Takes register employees whose F_Flag is 0 or null.
    return exec(dm.db(),
                zeroRowInsert(QStringLiteral("select distinct :m, F_Code, F_Name, F_bank, F_Dept, %1 from t_employee "
                                             "where COALESCE(F_Flag,0) = 0"))
                    .arg(zeroValues()),
                {{QStringLiteral("m"), month}});
}

bool CopyFromTemplate(TdmData &dm, const QString &templateMonth, const QString &month, const QStringList &clearColumns)
{
    const QString all = AmountColumns().join(QLatin1Char(',')) + QLatin1Char(',') + TextColumns().join(QLatin1Char(','));
    TransactionGuard tx(dm.db());
    // Copies every amount and text column of the template month's rows under the new code, in the
    // same transaction as the clearing below.
    bool ok = tx.active()
        && exec(dm.db(),
                QStringLiteral("insert into wg_salaryREC (F_Month, F_Code, F_Name, F_Bank, F_Dept, %1) select :m, F_Code, F_Name, "
                               "F_Bank, F_Dept, %1 from wg_salaryREC where F_Month = :t")
                    .arg(all),
                {{QStringLiteral("m"), month}, {QStringLiteral("t"), templateMonth}});
    QStringList sets;
    // Names that are neither numeric nor text wage columns are dropped. For example, f_gz205
    // becomes "f_gz205 = 0" and f_gzt01 becomes "f_gzt01 = ''".
    for (const QString &c : clearColumns) {
        if (IsNumericWageColumn(c))
            sets << c + QStringLiteral(" = 0");
        else if (IsWageColumn(c))
            sets << c + QStringLiteral(" = ''");
    }
    if (ok && !sets.isEmpty())
        ok = exec(dm.db(), QStringLiteral("update wg_salaryREC set %1 where F_Month = :m").arg(sets.join(QStringLiteral(", "))),
                  {{QStringLiteral("m"), month}});
    return ok && tx.commit();
}

} // namespace wages
