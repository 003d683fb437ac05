#pragma once

#include "platform/grid/DBGrid.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPainter;
class QPrinter;
class TdmData;
struct SheetTable;

namespace platform {
class DateCheckEdit;
}

// Grid layouts kept in cfg_Grid under a layout key.
void LoadGridLayout(TdmData &dm, platform::DBGrid *grid, const QString &key);
void ApplyGridLayout(TdmData &dm, platform::DBGrid *grid, const QString &key);
void SaveGridLayout(TdmData &dm, platform::DBGrid *grid, const QString &key);
QString ColumnCaption(platform::DBGrid *grid, const QString &fieldName);

// "字段列表": tick the columns to show.
class TFrmDispFieldXZ : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmDispFieldXZ(platform::DBGrid *grid, QWidget *parent = nullptr);
    QListWidget *CheckListBox1;
    void applyToGrid(); // what "确定" does

private:
    platform::DBGrid *m_grid;
};
void ShowColumnChooser(platform::DBGrid *grid);

// "统计日期：自 2024年01月01日 至 2024年01月31日".
QString PeriodText(const platform::DateCheckEdit *from, const platform::DateCheckEdit *to, const QString &prefix);

// Paged print of a grid through the preview.
void PrintGrid(TdmData &dm, platform::DBGrid *grid, const QString &title, const QString &header,
               const QString &footer, int fitMode);
// Draws the grid's pages; returns the number of pages.
int PaintGridPages(QPrinter *printer, platform::DBGrid *grid, const QString &title, const QString &header,
                   const QString &footer, int fitMode);

// The grid's rows as a table for a file: visible columns in the order shown,
// or all columns in their own order.
SheetTable GridTable(platform::DBGrid *grid, bool visibleOnly);
// Save dialog, write, then offer to open the file.
void ExportGrid(TdmData &dm, platform::DBGrid *grid, const QString &suggestedName, int initialType);
// Every column into a new workbook opened with the desktop's spreadsheet.
void ExportGridToExcel(TdmData &dm, platform::DBGrid *grid, const QString &sheetName, bool visible = true);
