/*
 * Finds, previews and designs report templates. A name maps to two possible files, the user's copy
 * under the data folder and the installation's under the report folder, and the user's copy wins
 * whenever it exists. ShowReport and DesignReport both bind the list as frxDM and the optional
 * details as frxDD, pass on the screen's variable provider, and show their window modally through
 * the prompter. Load and prepare errors reach the user as error message boxes from the data
 * module.
 */
#include "core/ReportServices.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "platform/data/DataSet.h"
#include "platform/data/Money.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString userTemplateFile(TdmData &dm, const QString &name)
{
    return dm.paths().dataDir() + QStringLiteral("/Qr/") + name + QStringLiteral(".xml");
}

QString installedTemplateFile(TdmData &dm, const QString &name)
{
    return dm.paths().reportDir() + QLatin1Char('/') + name + QStringLiteral(".xml");
}

} // namespace

QString ReportTemplateFile(TdmData &dm, const QString &name)
{
    const QString user = userTemplateFile(dm, name);
    return QFileInfo::exists(user) ? user : installedTemplateFile(dm, name);
}

void RegisterReportFunctions()
{
    // A template calls MoneyMinToBig with an amount; a missing argument reads as 0.
    report::ReportEngine::registerFunction(QStringLiteral("MoneyMinToBig"), [](const QVariantList &args) {
        return QVariant(MoneyToCapitals(args.value(0).toDouble()));
    });
}

void ShowReport(TdmData &dm, const QString &name, platform::DataSet *list, report::ReportEngine::VariableProvider variables,
                platform::DataSet *details)
{
    // A null list is treated the same as an empty one, and nothing is shown.
    if (!list || list->isEmpty())
        return;
    const QString file = ReportTemplateFile(dm, name);
    report::ReportTemplate t;
    t.name = name;
    QString error;
    // A missing file is not an error: t then holds only its name, and the engine runs an empty
    // template.
    if (QFileInfo::exists(file) && !report::ReportTemplate::load(file, &t, &error)) {
        dm.ShowMsg(error, MsgError);
        return;
    }
    auto engine = std::make_unique<report::ReportEngine>();
    engine->setTemplate(t, QFileInfo(file).absolutePath());
    engine->bind(QStringLiteral("frxDM"), list);
    if (details)
        engine->bind(QStringLiteral("frxDD"), details);
    engine->setVariableProvider(std::move(variables));
    if (!engine->prepare(&error)) {
        dm.ShowMsg(error, MsgError);
        return;
    }
    // The preview takes ownership of the engine and keeps it for as long as it is open.
    report::ReportPreview preview(std::move(engine));
    preview.setFileAsker([&dm, name](const QStringList &filters, int *type) {
        // Export suggests the report name as the file name; the chosen file type comes back
        // through type.
        return dm.prompter().saveFileNameTyped(QStringLiteral("导出报表"), filters, type, name);
    });
    preview.setReporter([&dm](const QString &text, bool error) { dm.ShowMsg(text, error ? MsgError : MsgInfo); });
    dm.prompter().showModal(&preview);
}

void DesignReport(TdmData &dm, const QString &name, platform::DataSet *list, report::ReportEngine::VariableProvider variables,
                  platform::DataSet *details)
{
    const QString file = ReportTemplateFile(dm, name);
    report::ReportTemplate t;
    QString error;
    if (QFileInfo::exists(file)) {
        if (!report::ReportTemplate::load(file, &t, &error)) {
            dm.ShowMsg(error, MsgError);
            return;
        }
    } else {
        // A new template starts with the usual bands.
        t.name = name;
        for (auto type : {report::ReportBand::ReportTitle, report::ReportBand::ColumnHeader, report::ReportBand::MasterData,
                          report::ReportBand::PageFooter}) {
            report::ReportBand b;
            b.type = type;
            // Only the title band is taller; the data band is the one tied to the list as frxDM.
            b.height = type == report::ReportBand::ReportTitle ? 15 : 7;
            if (type == report::ReportBand::MasterData)
                b.dataSet = QStringLiteral("frxDM");
            t.bands << b;
        }
    }
    // The designer offers the screen's own variable.
    t.variables = {QStringLiteral("memoDate")};
    // Saved where the user may write: the installation's folder when it is
    // writable, else the user's own copy.
    QString target = file;
    // The user's copy is the target when the installation folder cannot be written, or when the
    // file exists but is read-only; mkpath creates the Qr folder on first use. The line just above
    // replaces any variable list a loaded template had with memoDate alone.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isWritable()
        || (QFileInfo::exists(file) && !QFileInfo(file).isWritable())) {
        target = userTemplateFile(dm, name);
        QDir().mkpath(QFileInfo(target).absolutePath());
    }
    report::ReportDesigner designer(t, target);
    designer.bind(QStringLiteral("frxDM"), list);
    if (details)
        designer.bind(QStringLiteral("frxDD"), details);
    designer.setVariableProvider(variables);
    // The designer's questions get ShowMsg's answer, MsgOk or MsgCancel, as their result.
    designer.setMessenger([&dm](const QString &text, int kind) { return dm.ShowMsg(text, kind); });
    dm.prompter().showModal(&designer);
}
