#pragma once

#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QTableView>
#include <QWidget>

#include <functional>

class QHeaderView;

namespace platform {

// One grid column: what the layout rows of cfg_Grid describe.
struct GridColumn
{
    enum Footer { NoFooter = 0, StaticText = 1, Sum = 2 };
    enum Marker { NoMarker = 0, Ascending = 1, Descending = 2 };

    QString fieldName;
    QString caption;
    int width = 80;
    bool visible = true;
    bool readOnly = false;
    QString displayFormat;
    int alignment = 0; // 0 left, 1 centre, 2 right
    int footerType = NoFooter;
    QString footerValue;
    int marker = NoMarker;
    QColor background; // invalid: the grid's own
};

class DBGrid;

// Designed columns written as a table: field, caption, width.
struct ColumnDef
{
    const char *field;
    const char *caption; // UTF-8
    int width;
};
QList<GridColumn> GridColumns(std::initializer_list<ColumnDef> defs);

// The table model between a DataSet and the grid's columns.
class DBGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DBGridModel(DBGrid *grid);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void resetAll();

private:
    friend class DBGrid;
    DBGrid *m_grid;
    QVector<int> m_fieldOfColumn; // grid column -> data set field, -1 if none
    void mapFields();
};

// A data-bound grid: columns with captions, widths, formats and footers,
// title-click markers, a row-colour hook, whole-row multi-selection and
// in-place editing where the grid and the column allow it.
class DBGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }

    // Columns in their logical order; the visual order may differ after the
    // user drags a title.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int logical) { return m_columns[logical]; }
    int columnCount() const { return int(m_columns.size()); }
    // Logical indexes in the order the user sees them.
    QList<int> visualOrder() const;
    int findColumn(const QString &fieldName) const; // ignores letter case
    void setColumnVisible(int logical, bool visible);
    void moveColumn(int fromVisual, int toVisual);
    void applyColumn(int logical); // after changing a column's settings

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setFooterVisible(bool visible);
    bool footerVisible() const;
    QString footerText(int logical) const;

    // Colours for a row: return true and set the colours to override them.
    using RowColour = std::function<bool(int row, QColor *text, QColor *background)>;
    void setRowColour(RowColour hook) { m_rowColour = std::move(hook); }
    const RowColour &rowColour() const { return m_rowColour; }

    // Title-click sorting: the column's marker turns ascending (first click)
    // or flips; the loaded rows are sorted by it, except memo columns
    // (field names containing "mem"), whose marker changes alone.
    void sortByTitle(int logical);

    QList<int> selectedRows() const;
    QTableView *view() const { return m_view; }
    DBGridModel *model() const { return m_model; }
    // The cell text as shown (display format applied).
    QString cellText(int row, int logical) const;
    // Marks the footer for recomputing; it is worked out when next needed,
    // so a run of row changes costs one pass over the rows.
    void refreshFooter();

signals:
    void titleClicked(int logical);
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class DBGridModel;
    class Footer;

    void syncCurrentFromDataSet(int row);

    QTableView *m_view;
    Footer *m_footer;
    DBGridModel *m_model;
    DataSet *m_dataSet = nullptr;
    QList<GridColumn> m_columns;
    void computeFooter() const;
    mutable QVector<QString> m_footerTexts;
    mutable bool m_footerDirty = true;
    RowColour m_rowColour;
    bool m_readOnly = true;
    bool m_syncing = false;
};

} // namespace platform
