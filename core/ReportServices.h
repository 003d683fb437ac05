#pragma once

#include "platform/report/ReportEngine.h"

#include <QString>

class TdmData;
namespace platform {
class DataSet;
}

// The template file of a report name: the user's own copy (saved by the
// designer where the installation is read-only) or the installation's.
QString ReportTemplateFile(TdmData &dm, const QString &name);

// Previews a report over the list (and, for master-detail, the details).
// Nothing happens when the list is empty; a missing template gives an empty
// report; a malformed one a message naming the file and line.
void ShowReport(TdmData &dm, const QString &name, platform::DataSet *list,
                report::ReportEngine::VariableProvider variables = {}, platform::DataSet *details = nullptr);
// Opens the designer on the template, with the custom variable memoDate.
void DesignReport(TdmData &dm, const QString &name, platform::DataSet *list,
                  report::ReportEngine::VariableProvider variables = {}, platform::DataSet *details = nullptr);
// Registers MoneyMinToBig and the other user functions of templates.
void RegisterReportFunctions();
