// payroll-cli: office automation on the database named by Config.ini.
//   payroll-cli recalc YYYYMM   recalculate a wage month
//   payroll-cli payout YYYYMM   notes and coins of every wage row, as CSV
#include "core/DataDm.h"
#include "core/Prompter.h"
#include "wages/Denominations.h"
#include "wages/Payout.h"
#include "wages/Recalculation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Messages go to standard error; questions are answered "no" (nothing is
// launched or changed behind the caller's back).
class ConsolePrompter : public Prompter
{
public:
    // Every message is printed to stderr; kind 3 also sets failed, which decides recalc's exit
    // code. The answer is 2 for kind 1 and 1 for every other kind.
    int message(const QString &text, int kind) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        if (kind == 3)
            failed = true;
        return kind == 1 ? 2 : 1;
    }
    // Every input, file, folder, print, dialog and launch request is declined with false, an empty
    // string, 0 or nothing.
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    QString saveFileNameTyped(const QString &, const QStringList &, int *, const QString &) override { return {}; }
    void printPreview(const QString &, const std::function<void(QPrinter *)> &) override {}
    int showModal(QDialog *) override { return 0; }
    bool openWithDefaultProgram(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    bool failed = false;
};

// Exit code 2 marks a usage error, kept apart from 1 for a failed run.
int usage()
{
    std::fputs("用法：payroll-cli recalc YYYYMM | payroll-cli payout YYYYMM\n", stderr);
    return 2;
}

// Quotes a field only when it holds a comma, quote or newline, doubling inner quotes: a,"b becomes
// "a,""b"; other fields pass through unchanged.
QString csv(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString q = field;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("payroll"));
    const QStringList args = app.arguments().mid(1);
    // A month code is four digits followed by 01 to 12, so a code ending in 00 or 13 is rejected
    // before any connection is made.
    static const QRegularExpression monthCode(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$"));
    if (args.size() != 2 || !monthCode.match(args[1]).hasMatch())
        return usage();
    const QString command = args[0];
    const QString month = args[1];
    if (command != QLatin1String("recalc") && command != QLatin1String("payout"))
        return usage();
    ConsolePrompter prompter;
    TdmData dm(prompter, AppPaths::detect());
    if (!dm.Connect())
        return 1;
    // The month must exist as a row of wg_Month, matched on F_TableName.
    if (dm.QueryInteger(QStringLiteral("select count(*) from wg_Month where F_TableName = :m"), {{QStringLiteral("m"), month}}) <= 0) {
        std::fprintf(stderr, "%s\n", QStringLiteral("工资月份 %1 不存在").arg(month).toUtf8().constData());
        return 1;
    }
    if (command == QLatin1String("recalc"))
        return wages::RecalculateMonth(dm, month) && !prompter.failed ? 0 : 1;

    if (!wages::BuildPayout(dm, month)) {
        std::fprintf(stderr, "%s\n", QStringLiteral("零币计算失败，请检查数据连接").toUtf8().constData());
        return 1;
    }
    QSqlQuery q(dm.db());
    const QString counts = wages::DenominationColumns().join(QStringLiteral(", "));
    // The count columns come from DenominationColumns, the same list used for the header, so the
    // CSV columns line up with their titles.
    if (!q.exec(QStringLiteral("select F_Code, F_Name, F_dept, F_Price, %1 from tempWagePutOut order by F_Code").arg(counts)))
        return 1;
    QString out = QStringLiteral("F_Code,F_Name,F_dept,F_Price,") + wages::DenominationColumns().join(QLatin1Char(',')) + QLatin1Char('\n');
    while (q.next()) {
        QStringList row = {csv(q.value(0).toString()), csv(q.value(1).toString()), csv(q.value(2).toString()),
                           Money::fromVariant(q.value(3)).toString()};
        // Result columns 4 to 16 are the 13 denomination counts that follow the four leading
        // fields.
        for (int i = 4; i < 17; ++i)
            row << QString::number(q.value(i).toInt());
        out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    // The whole CSV is built before writing, so nothing reaches stdout when the query fails.
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
