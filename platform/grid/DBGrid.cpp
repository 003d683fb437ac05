/*
 * Shows a DataSet as a Qt table through DBGridModel and wraps the QTableView in the DBGrid widget
 * together with a custom footer row. Columns are GridColumn settings kept by the grid; the model
 * maps each one to a data set field index and serves formatted display text, raw edit values,
 * check states, alignment and colours. Changes in the data set arrive as signals that the grid
 * relays as model reset, insert, remove and dataChanged notifications. The current record is
 * synchronised in both directions under the m_syncing guard. Footer texts, both fixed captions and
 * column sums, are computed lazily the next time the footer is painted after being marked dirty.
 */
#include "platform/grid/DBGrid.h"

#include "platform/data/DisplayFormat.h"
#include "platform/data/Money.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace platform {

namespace {

Qt::Alignment toQt(int alignment)
{
    // Alignment codes follow GridColumn: 1 centres, 2 right-aligns, and any other value falls back
    // to left.
    switch (alignment) {
    case 1: return Qt::AlignCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Money;
}

// Numbers are edited as text and checked before they reach the data set;
// "12*3" style expressions belong to the calculator box, not the grid.
class NumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Conversion happens only when the cell's current value is numeric or null. Blank text stores
    // null, and text accepted by Money::parse is stored as a double, so "1,234.5" becomes 1234.5.
    // Unparsable text returns without calling setData, which leaves the old value. Cells of other
    // types use the default delegate behaviour.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        const QVariant old = index.data(Qt::EditRole);
        if (line && (old.typeId() == QMetaType::Double || old.typeId() == QMetaType::Int
                     || old.typeId() == QMetaType::LongLong || old.isNull())) {
            Money m;
            if (line->text().trimmed().isEmpty()) {
                model->setData(index, QVariant(), Qt::EditRole);
                return;
            }
            if (Money::parse(line->text(), &m)) {
                model->setData(index, m.toDouble(), Qt::EditRole);
                return;
            }
            return; // not a number: the old value stays
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// The footer row under the grid, aligned with the columns.
class DBGrid::Footer : public QWidget
{
public:
    explicit Footer(DBGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        // Footer height is one line of the grid's font plus 8 pixels of padding.
        setFixedHeight(grid->fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xf3, 0xf3, 0xee));
        p.setPen(QColor(0xb0, 0xb0, 0xb0));
        p.drawLine(0, 0, width(), 0);
        QHeaderView *h = m_grid->m_view->horizontalHeader();
        // The x position is the section's viewport position shifted by the vertical header width
        // (when shown) and the frame. Because of that, footer texts follow scrolling and dragged
        // columns.
        const int offset = m_grid->m_view->verticalHeader()->isVisible() ? m_grid->m_view->verticalHeader()->width() : 0;
        const int frame = m_grid->m_view->frameWidth();
        for (int logical = 0; logical < m_grid->m_columns.size(); ++logical) {
            // The loop runs over logical columns. Hidden ones and those with no text are skipped,
            // and each text is inset 3 pixels on both sides of its section.
            if (h->isSectionHidden(logical))
                continue;
            const QString text = m_grid->footerText(logical);
            if (text.isEmpty())
                continue;
            const int x = h->sectionViewportPosition(logical) + offset + frame;
            const QRect r(x + 3, 0, h->sectionSize(logical) - 6, height());
            p.setPen(Qt::black);
            p.drawText(r, int(toQt(m_grid->m_columns[logical].alignment)), text);
        }
    }

private:
    DBGrid *m_grid;
};

// Only the field name, caption and width come from the table. Every other setting keeps the
// GridColumn defaults, such as visible, editable and left-aligned.
QList<GridColumn> GridColumns(std::initializer_list<ColumnDef> defs)
{
    QList<GridColumn> out;
    for (const ColumnDef &d : defs) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(d.field);
        c.caption = QString::fromUtf8(d.caption);
        c.width = d.width;
        out << c;
    }
    return out;
}

DBGridModel::DBGridModel(DBGrid *grid)
    : QAbstractTableModel(grid)
    , m_grid(grid)
{
}

// Field indexes are resolved once per reset rather than per cell. A column gets -1 when there is
// no data set or the data set has no field by that name. This must be rerun whenever the columns
// or the data set change, which resetAll does.
void DBGridModel::mapFields()
{
    m_fieldOfColumn.clear();
    for (const GridColumn &c : m_grid->m_columns)
        m_fieldOfColumn << (m_grid->m_dataSet ? m_grid->m_dataSet->fieldIndex(c.fieldName) : -1);
}

void DBGridModel::resetAll()
{
    beginResetModel();
    mapFields();
    endResetModel();
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no children, and no data set means no rows.
    return parent.isValid() || !m_grid->m_dataSet ? 0 : m_grid->m_dataSet->rowCount();
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_grid->m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    DataSet *ds = m_grid->m_dataSet;
    // Reading through m_fieldOfColumn depends on resetAll having run since the columns last
    // changed. A column past the mapped range returns an empty value.
    if (!ds || !index.isValid() || index.column() >= m_fieldOfColumn.size())
        return {};
    const int field = m_fieldOfColumn[index.column()];
    const GridColumn &col = m_grid->m_columns[index.column()];
    const bool isFlag = field >= 0 && ds->fieldType(field) == FieldType::Flag;
    switch (role) {
    case Qt::DisplayRole:
        // Flag fields show no text, only a check box driven by CheckStateRole, where any nonzero
        // value counts as checked.
        if (isFlag)
            return {};
        // The display role applies the column's display format, while the edit role returns the
        // stored value unformatted.
        return field < 0 ? QVariant() : QVariant(FormatValue(col.displayFormat, ds->value(index.row(), field)));
    case Qt::EditRole:
        return field < 0 ? QVariant() : ds->value(index.row(), field);
    case Qt::CheckStateRole:
        if (!isFlag)
            return {};
        return ds->value(index.row(), field).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(toQt(col.alignment));
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
        // The row colour hook takes priority. If it declines, or leaves the requested colour
        // invalid, the background falls back to the column's own colour and the foreground to the
        // view's default.
        if (m_grid->m_rowColour) {
            QColor text, background;
            if (m_grid->m_rowColour(index.row(), &text, &background)) {
                const QColor &c = role == Qt::ForegroundRole ? text : background;
                if (c.isValid())
                    return c;
            }
        }
        if (role == Qt::BackgroundRole && col.background.isValid())
            return col.background;
        return {};
    default:
        return {};
    }
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataSet *ds = m_grid->m_dataSet;
    if (!ds || !index.isValid())
        return false;
    const int field = m_fieldOfColumn.value(index.column(), -1);
    if (field < 0)
        return false;
    QVariant v = value;
    // A check box change is stored as 1 or 0. Other roles apart from EditRole are refused. No
    // dataChanged is emitted here; DBGrid relays the data set's rowChanged signal instead.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    ds->setValue(index.row(), field, v);
    return true;
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The vertical header shows only a marker on the data set's current record, so its
        // 14-pixel width needs no row numbers.
        if (role == Qt::DisplayRole && m_grid->m_dataSet && section == m_grid->m_dataSet->recNo())
            return QStringLiteral("▶");
        return {};
    }
    if (section < 0 || section >= m_grid->m_columns.size())
        return {};
    const GridColumn &c = m_grid->m_columns[section];
    if (role == Qt::DisplayRole) {
        // The sort marker is appended to the caption rather than drawn as the header's own sort
        // indicator.
        if (c.marker == GridColumn::Ascending)
            return c.caption + QStringLiteral(" ▲");
        if (c.marker == GridColumn::Descending)
            return c.caption + QStringLiteral(" ▼");
        return c.caption;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    DataSet *ds = m_grid->m_dataSet;
    // Editing needs the grid to be writable (m_readOnly starts true), the column to be writable
    // and a mapped field. Flag fields get a check box instead of an editor.
    if (!ds || !index.isValid() || m_grid->m_readOnly)
        return f;
    const int field = m_fieldOfColumn.value(index.column(), -1);
    if (field < 0 || m_grid->m_columns[index.column()].readOnly)
        return f;
    if (ds->fieldType(field) == FieldType::Flag)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

DBGrid::DBGrid(QWidget *parent)
    : QWidget(parent)
{
    m_view = new QTableView(this);
    m_model = new DBGridModel(this);
    m_view->setModel(m_model);
    // The number delegate is installed for every column. It only converts cells whose current
    // value is numeric or null.
    m_view->setItemDelegate(new NumberDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setAlternatingRowColors(false);
    m_view->setWordWrap(false);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // The fixed narrow vertical header is just wide enough for the current-record marker.
    m_view->verticalHeader()->setFixedWidth(14);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(255,205,155); border: 0; border-right: 1px solid #d9a877;"
                       " border-bottom: 1px solid #d9a877; padding: 2px; }"));
    m_view->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d8d8d8; selection-background-color: #2f6fb8; }"));
    m_footer = new Footer(this);
    // The footer starts hidden until setFooterVisible(true) is called.
    m_footer->hide();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_view);
    v->addWidget(m_footer);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClicked);
    // doubleClicked is emitted only on cells that cannot be edited, so a double-click that opens
    // an editor does not also trigger the grid's action.
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            emit doubleClicked();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A user-resized width is written back into the column, so later calls to setColumns or
        // applyColumn, or a data set reset, keep it.
        if (logical < m_columns.size())
            m_columns[logical].width = size;
        m_footer->update();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // The view's resize events are watched so the footer repaints when the column positions shift.
    m_view->installEventFilter(this);
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        m_footer->update();
    return QWidget::eventFilter(watched, event);
}

void DBGrid::setDataSet(DataSet *dataSet)
{
    // Every connection from the previous data set to this grid is dropped before the new one is
    // wired.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    m_model->resetAll();
    if (!dataSet)
        return;
    connect(dataSet, &DataSet::reset, this, [this] {
        // Stored widths are reapplied after each data set reset.
        m_model->resetAll();
        for (int i = 0; i < m_columns.size(); ++i)
            m_view->setColumnWidth(i, m_columns[i].width);
        refreshFooter();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        // One changed row refreshes every column of that row and marks the footer sums stale.
        emit m_model->dataChanged(m_model->index(row, 0), m_model->index(row, qMax(0, int(m_columns.size()) - 1)));
        refreshFooter();
    });
    connect(dataSet, &DataSet::rowInserted, this, [this](int row) {
        // The row is already in the data set when the signal arrives, so the begin and end calls
        // are issued back to back only to notify the view.
        m_model->beginInsertRows({}, row, row);
        m_model->endInsertRows();
        refreshFooter();
    });
    connect(dataSet, &DataSet::rowRemoved, this, [this](int row) {
        m_model->beginRemoveRows({}, row, row);
        m_model->endRemoveRows();
        refreshFooter();
    });
    connect(dataSet, &DataSet::currentChanged, this, &DBGrid::syncCurrentFromDataSet);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // This guard and the one in syncCurrentFromDataSet stop the feedback loop. Moving
                // the view's current row calls setRecNo; if the data set then reports
                // currentChanged, the sync returns early instead of reselecting.
                if (m_syncing || !m_dataSet || !current.isValid())
                    return;
                m_syncing = true;
                m_dataSet->setRecNo(current.row());
                m_syncing = false;
                m_view->verticalHeader()->viewport()->update();
            });
    refreshFooter();
}

void DBGrid::syncCurrentFromDataSet(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        // The user's current column is kept when the record moves. Column 0 is used if the view
        // has none.
        const int col = qMax(0, m_view->currentIndex().column());
        m_view->selectionModel()->setCurrentIndex(m_model->index(row, col),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(m_model->index(row, col));
    }
    // The vertical header is repainted even for an out-of-range row, so the marker follows recNo.
    m_view->verticalHeader()->viewport()->update();
    m_syncing = false;
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    // A rebuilt column set starts in its own order.
    QHeaderView *h = m_view->horizontalHeader();
    // The reset must come before the header loop below, so that the header's count matches the new
    // column list.
    m_model->resetAll();
    // Each pass brings the section whose logical index equals visual to position visual. Positions
    // before it are already in order. For example, a visual order 2,0,1 becomes 0,2,1 after the
    // first pass and 0,1,2 after the second.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (logical != visual)
            h->moveSection(h->visualIndex(visual), visual);
    }
    for (int i = 0; i < m_columns.size(); ++i)
        applyColumn(i);
    refreshFooter();
}

void DBGrid::applyColumn(int logical)
{
    if (logical < 0 || logical >= m_columns.size())
        return;
    m_view->setColumnWidth(logical, m_columns[logical].width);
    m_view->setColumnHidden(logical, !m_columns[logical].visible);
    // Refreshing the header shows caption or marker changes made directly through column().
    emit m_model->headerDataChanged(Qt::Horizontal, logical, logical);
    refreshFooter();
}

QList<int> DBGrid::visualOrder() const
{
    QList<int> out;
    const QHeaderView *h = m_view->horizontalHeader();
    // Each position the user sees is mapped back to the logical column index used by m_columns and
    // the model.
    for (int visual = 0; visual < m_columns.size(); ++visual)
        out << h->logicalIndex(visual);
    return out;
}

int DBGrid::findColumn(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // The first column whose field name matches ignoring case wins, and -1 means there is
        // none.
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DBGrid::setColumnVisible(int logical, bool visible)
{
    if (logical < 0 || logical >= m_columns.size())
        return;
    m_columns[logical].visible = visible;
    m_view->setColumnHidden(logical, !visible);
    m_footer->update();
}

void DBGrid::moveColumn(int fromVisual, int toVisual)
{
    // Both arguments are visual positions, not logical indexes. The footer repaints through the
    // sectionMoved connection.
    m_view->horizontalHeader()->moveSection(fromVisual, toVisual);
}

void DBGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool DBGrid::footerVisible() const
{
    // isHidden reports the setting itself, so the footer counts as visible even while the grid is
    // not yet shown.
    return !m_footer->isHidden();
}

QString DBGrid::footerText(int logical) const
{
    // Any footer text request recomputes all columns at most once after refreshFooter marks them
    // dirty.
    if (m_footerDirty)
        computeFooter();
    return m_footerTexts.value(logical);
}

void DBGrid::refreshFooter()
{
    m_footerDirty = true;
    m_footer->update();
}

void DBGrid::computeFooter() const
{
    m_footerDirty = false;
    // The function is const because it only fills the mutable cache. Columns with no footer, or a
    // Sum column without a data set, get an empty text.
    m_footerTexts.fill(QString(), m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn &c = m_columns[i];
        if (c.footerType == GridColumn::StaticText) {
            m_footerTexts[i] = c.footerValue;
        } else if (c.footerType == GridColumn::Sum && m_dataSet) {
            const int field = m_dataSet->fieldIndex(c.fieldName);
            Money sum;
            // Summing through Money keeps the total exact to four decimals, so 0.1 + 0.2 gives
            // 0.3. An unknown field yields a zero sum that is still formatted.
            for (int r = 0; field >= 0 && r < m_dataSet->rowCount(); ++r)
                sum += Money::fromVariant(m_dataSet->value(r, field));
            m_footerTexts[i] = FormatValue(c.displayFormat, sum.toDouble());
        }
    }
}

void DBGrid::sortByTitle(int logical)
{
    if (!m_dataSet || !m_dataSet->isOpen() || logical < 0 || logical >= m_columns.size())
        return;
    GridColumn &c = m_columns[logical];
    // A column with no marker, or a descending one, turns ascending; an ascending column turns
    // descending.
    c.marker = c.marker == GridColumn::Ascending ? GridColumn::Descending : GridColumn::Ascending;
    applyColumn(logical);
    // Columns whose field name contains "mem" in any letter case change their marker only, and the
    // rows keep their order.
    if (!c.fieldName.toLower().contains(QLatin1String("mem")))
        m_dataSet->sort(c.fieldName, c.marker == GridColumn::Ascending);
}

QList<int> DBGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows gives one index per fully selected row. Those indexes are returned in ascending
    // order, not in the order they were selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString DBGrid::cellText(int row, int logical) const
{
    const QModelIndex i = m_model->index(row, logical);
    const QVariant check = m_model->data(i, Qt::CheckStateRole);
    // Flag cells have a valid check state and come out as a yes or no word. Every other cell
    // returns its formatted display text.
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("是") : QStringLiteral("否");
    return m_model->data(i, Qt::DisplayRole).toString();
}

} // namespace platform
