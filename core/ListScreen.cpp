/*
 * TListScreen is a list dialog: a toolbar built from a fixed button table, a filter panel, a grid
 * over QryTable and four status panels. Each button calls a member handler found by its name, and
 * isEnabled decides whether a key, double-click or button acts. An application-wide event filter
 * sends this window's key presses to handleKey, which maps Enter, Escape, paging and Ctrl
 * shortcuts to those handlers. The first show loads the saved grid layout, then calls RefreshList.
 * TEditDialog is the base for record dialogs, with a shared bottom bar, a locked key field and
 * Enter moving focus.
 */
#include "core/ListScreen.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/PubUnit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One toolbar button: object name, caption, the single glyph drawn on its icon, and a group
// number; a change of group puts a separator between buttons.
struct ButtonDef
{
    const char *name;
    const char *caption;
    const char *glyph;
    int group;
};

// Table order is toolbar order, whatever order addToolButtons gets the names in.
const ButtonDef kButtons[] = {
    {"tbNew", "新增", "新", 0},   {"tbEdit", "修改", "改", 0},  {"tbDel", "删除", "删", 0},
    {"tbFirst", "首项", "首", 1}, {"tbPrior", "前项", "前", 1}, {"tbNext", "后项", "后", 1},
    {"tbLast", "末项", "末", 1},  {"tbSave", "保存", "存", 2},   {"tbCancel", "取消", "消", 2},
    {"tbQuery", "查询", "查", 2}, {"tbRefresh", "刷新", "刷", 2}, {"tbPrint", "打印", "印", 3},
    {"tbset", "设置", "设", 3},    {"tbExport", "导出", "导", 3}, {"tbExit", "退出", "退", 4},
};

// A solid rounded square with a white glyph, 32 pixels, for the 24-pixel toolbar icons.
QIcon glyphIcon(const QString &glyph, const QColor &colour)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
    QFont f;
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

} // namespace

TListScreen::TListScreen(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The data set has the dialog as parent and is shared with the grid.
    QryTable = new platform::DataSet(dm.db(), this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { border-bottom: 1px solid #c8d0da; background: #f4f6f9; }"));
    filterPanel = new QWidget(this);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    auto *statusBar = new QWidget(this);
    statusBar->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #c8d0da; padding: 1px 4px; }"));
    auto *sh = new QHBoxLayout(statusBar);
    sh->setContentsMargins(2, 1, 2, 1);
    sh->setSpacing(2);
    // Widths of the four status panels; the last also stretches and is right-aligned.
    const int widths[4] = {150, 150, 100, 50};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(statusBar);
        m_status[i]->setMinimumWidth(widths[i]);
        sh->addWidget(m_status[i], i == 3 ? 1 : 0);
    }
    m_status[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(m_toolBar);
    m_body->addWidget(filterPanel);
    m_body->addWidget(DBGridEh1, 1);
    m_body->addWidget(statusBar);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("显示字段列表"), this, &TListScreen::N1Click);
    m_popup->addAction(QStringLiteral("保存当前设置"), this, &TListScreen::N2Click);
    // The grid view asks for a custom menu so a right-click opens the column-list and save-layout
    // menu at the click point.
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(DBGridEh1->view()->viewport()->mapToGlobal(pos)); });
    connect(DBGridEh1, &platform::DBGrid::titleClicked, this, &TListScreen::DBGridEh1TitleClick);
    // Double-click edits only while tbEdit is present, enabled and visible.
    connect(DBGridEh1, &platform::DBGrid::doubleClicked, this, [this] {
        if (isEnabled(QStringLiteral("tbEdit")))
            tbEditClick();
    });
    // Installed on the application so key presses reach the filter before any child widget handles
    // them; the destructor removes it.
    qApp->installEventFilter(this);
}

TListScreen::~TListScreen()
{
    qApp->removeEventFilter(this);
}

void TListScreen::addToolButtons(const QStringList &names)
{
    int lastGroup = -1;
    for (const ButtonDef &d : kButtons) {
        const QString name = QString::fromLatin1(d.name);
        // Table entries not named are skipped, and a name with no table entry is never used.
        if (!names.contains(name))
            continue;
        if (lastGroup >= 0 && d.group != lastGroup)
            m_toolBar->addSeparator();
        lastGroup = d.group;
        auto *b = new QToolButton(m_toolBar);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(d.caption));
        // Exit is red, navigation blue, every other group green.
        b->setIcon(glyphIcon(QString::fromUtf8(d.glyph), d.group == 4 ? QColor(0x9a, 0x3b, 0x3b)
                                                          : d.group == 1 ? QColor(0x3b, 0x6e, 0xa5)
                                                                         : QColor(0x2e, 0x7d, 0x5b)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(44);
        // tbQuery stays pressed as a toggle; Ctrl+Q checks it before calling the handler.
        if (name == QLatin1String("tbQuery"))
            b->setCheckable(true);
        // Actions are kept for showing and hiding, since a widget on a toolbar is hidden through
        // its action; the buttons are kept for enabling.
        m_buttonActions.insert(name, m_toolBar->addWidget(b));
        m_buttons.insert(name, b);
        // Every name in kButtons has an entry here, so a button that was built always gets a
        // handler.
        static const QHash<QString, void (TListScreen::*)()> handlers = {
            {QStringLiteral("tbNew"), &TListScreen::tbNewClick},     {QStringLiteral("tbEdit"), &TListScreen::tbEditClick},
            {QStringLiteral("tbDel"), &TListScreen::tbDelClick},     {QStringLiteral("tbFirst"), &TListScreen::tbFirstClick},
            {QStringLiteral("tbPrior"), &TListScreen::tbPriorClick}, {QStringLiteral("tbNext"), &TListScreen::tbNextClick},
            {QStringLiteral("tbLast"), &TListScreen::tbLastClick},   {QStringLiteral("tbQuery"), &TListScreen::tbQueryClick},
            {QStringLiteral("tbPrint"), &TListScreen::tbPrintClick}, {QStringLiteral("tbset"), &TListScreen::tbsetClick},
            {QStringLiteral("tbExport"), &TListScreen::tbExportClick}, {QStringLiteral("tbExit"), &TListScreen::tbExitClick},
            {QStringLiteral("tbRefresh"), &TListScreen::tbRefreshClick}, {QStringLiteral("tbSave"), &TListScreen::tbSaveClick},
            {QStringLiteral("tbCancel"), &TListScreen::tbCancelClick},
        };
        const auto handler = handlers.value(name);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
}

bool TListScreen::isEnabled(const QString &name) const
{
    QToolButton *b = m_buttons.value(name);
    QAction *a = m_buttonActions.value(name);
    // A hidden button counts as disabled, so keys and double-click skip it.
    return b && b->isEnabled() && a && a->isVisible();
}

void TListScreen::setButtonVisible(const QString &name, bool visible)
{
    if (QAction *a = m_buttonActions.value(name))
        a->setVisible(visible);
}

QString TListScreen::statusText(int panel) const
{
    // Panels outside 0 to 3 read as empty text.
    return panel >= 0 && panel < 4 ? m_status[panel]->text() : QString();
}

void TListScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run on the first show only, not when the dialog is shown again.
    if (!m_shown)
        FormShow();
}

void TListScreen::FormShow()
{
    m_shown = true;
    // The layout is loaded before RefreshList so the first query fills columns already arranged;
    // an empty key skips it.
    if (!m_layoutKey.isEmpty())
        LoadGridLayout(m_dm, DBGridEh1, m_layoutKey);
    m_status[3]->setText(VendorCaption + QStringLiteral("  "));
    RefreshList();
}

void TListScreen::showRecordCount(int count, const QString &caption)
{
    // A negative count means the data set's own row count.
    m_status[2]->setText(caption + QString::number(count < 0 ? QryTable->rowCount() : count));
}

void TListScreen::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 4)
        m_status[panel]->setText(text);
}

void TListScreen::setFlagColouring(bool on)
{
    if (!on) {
        DBGridEh1->setRowColour({});
        return;
    }
    // Rows whose F_Flag is non-null and non-zero get red text on the button colour; returning
    // false leaves the grid's default colours.
    DBGridEh1->setRowColour([this](int row, QColor *text, QColor *background) {
        const int f = QryTable->fieldIndex(QStringLiteral("F_Flag"));
        const QVariant v = QryTable->value(row, f);
        if (f < 0 || v.isNull() || v.toInt() == 0)
            return false;
        *text = QColor(255, 0, 0);
        *background = palette().color(QPalette::Button);
        return true;
    });
}

void TListScreen::setNavEnabled(bool first, bool prior, bool next, bool last)
{
    // Each button may be absent from this screen, so each lookup is checked.
    if (auto *b = m_buttons.value(QStringLiteral("tbFirst")))
        b->setEnabled(first);
    if (auto *b = m_buttons.value(QStringLiteral("tbPrior")))
        b->setEnabled(prior);
    if (auto *b = m_buttons.value(QStringLiteral("tbNext")))
        b->setEnabled(next);
    if (auto *b = m_buttons.value(QStringLiteral("tbLast")))
        b->setEnabled(last);
}

void TListScreen::tbFirstClick()
{
    QryTable->First();
    setNavEnabled(false, false, true, true);
}

void TListScreen::tbLastClick()
{
    QryTable->Last();
    setNavEnabled(true, true, false, false);
}

void TListScreen::tbPriorClick()
{
    // At the first record only the backward buttons are turned off; otherwise the move keeps their
    // current state and turns the forward ones on.
    const bool atBeginning = QryTable->bof();
    if (atBeginning) {
        setNavEnabled(false, false, true, true);
        return;
    }
    QryTable->Prior();
    setNavEnabled(isEnabled(QStringLiteral("tbFirst")), isEnabled(QStringLiteral("tbPrior")), true, true);
}

void TListScreen::tbNextClick()
{
    // Mirror of tbPriorClick at the last record.
    const bool atEnd = QryTable->eof();
    if (atEnd) {
        setNavEnabled(true, true, false, false);
        return;
    }
    QryTable->Next();
    setNavEnabled(true, true, isEnabled(QStringLiteral("tbNext")), isEnabled(QStringLiteral("tbLast")));
}

void TListScreen::DBGridEh1TitleClick(int logical)
{
    DBGridEh1->sortByTitle(logical);
}

void TListScreen::N1Click()
{
    ShowColumnChooser(DBGridEh1);
}

void TListScreen::N2Click()
{
    // Saves under m_layoutKey only after the user confirms.
    if (m_dm.ShowMsg(QStringLiteral("真的要保存当前网格设置吗？"), MsgQuestion) == MsgOk)
        SaveGridLayout(m_dm, DBGridEh1, m_layoutKey);
}

void TListScreen::tbExportClick()
{
    // The window title is the suggested file name; 1 is the initial file type.
    ExportGrid(m_dm, DBGridEh1, windowTitle(), 1);
}

bool TListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses for widgets inside this dialog are handled, and none while a popup menu is
    // open, so menus keep their keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && QApplication::activePopupWidget() == nullptr)
        return handleKey(static_cast<QKeyEvent *>(event), watched);
    return QDialog::eventFilter(watched, event);
}

bool TListScreen::handleKey(QKeyEvent *e, QObject *watched)
{
    // Only the widget that has the key acts, once.
    QWidget *focus = QApplication::focusWidget();
    // With no focus widget only deliveries to the dialog itself count; otherwise the same press
    // passing up through parent widgets would act more than once.
    if (focus ? watched != focus : watched != this)
        return false;
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    auto perform = [this](const char *name, void (TListScreen::*handler)()) {
        if (isEnabled(QString::fromLatin1(name)))
            (this->*handler)();
    };
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *focus = QApplication::focusWidget();
        // Multi-line editors keep Enter for new lines.
        if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
            return false;
        if (focus && focus->parentWidget() && qobject_cast<QTableView *>(focus->parentWidget()->parentWidget()))
            return false; // Enter finishes the cell being edited
        auto *v = qobject_cast<QTableView *>(focus);
        // Enter steps to the next visible column in on-screen order and wraps: with visible
        // columns [2, 0, 3] and the cursor in column 3, pos is 2 and the cursor goes to column 2.
        // A cursor in a hidden column gives pos -1 and lands on the first visible one.
        if (m_enterMovesGridColumn && v) {
            const QModelIndex cur = v->currentIndex();
            QList<int> visible;
            for (int visual = 0; visual < v->horizontalHeader()->count(); ++visual) {
                const int c = v->horizontalHeader()->logicalIndex(visual);
                if (!v->isColumnHidden(c))
                    visible << c;
            }
            if (cur.isValid() && !visible.isEmpty()) {
                const int pos = int(visible.indexOf(cur.column()));
                const int next = visible[(pos + 1) % visible.size()];
                v->setCurrentIndex(v->model()->index(cur.row(), next));
            }
            return true;
        }
        // A focused push button is clicked; otherwise Enter moves focus like Tab.
        if (auto *b = qobject_cast<QPushButton *>(focus)) {
            b->click();
            return true;
        }
        focusNextChild();
        return true;
    }
    if (ctrl && key == Qt::Key_Q) {
        if (isEnabled(QStringLiteral("tbQuery"))) {
            m_buttons.value(QStringLiteral("tbQuery"))->setChecked(true);
            tbQueryClick();
        }
        // Returns false, so the key still reaches the focused widget.
        return false;
    }
    if (key == Qt::Key_Escape) {
        // Without m_reportKeys Escape always exits; with it, only when tbExit is enabled and
        // visible or the screen has no tbExit. Escape is consumed either way.
        if (!m_reportKeys || isEnabled(QStringLiteral("tbExit")) || !m_buttons.contains(QStringLiteral("tbExit")))
            tbExitClick();
        return true;
    }
    if (!ctrl) {
        switch (key) {
        // Paging keys move through the records but return false, so the focused widget gets the
        // key too.
        case Qt::Key_PageUp: perform("tbPrior", &TListScreen::tbPriorClick); return false;
        case Qt::Key_PageDown: perform("tbNext", &TListScreen::tbNextClick); return false;
        case Qt::Key_End: perform("tbLast", &TListScreen::tbLastClick); return false;
        case Qt::Key_Home: perform("tbFirst", &TListScreen::tbFirstClick); return false;
        default: break;
        }
    }
    // Screens with m_reportKeys get no new, edit or delete shortcuts.
    if (m_reportKeys)
        return false;
    if (ctrl && key == Qt::Key_A)
        perform("tbNew", &TListScreen::tbNewClick);
    else if (ctrl && key == Qt::Key_E)
        perform("tbEdit", &TListScreen::tbEditClick);
    else if (!ctrl && key == Qt::Key_Delete)
        perform("tbDel", &TListScreen::tbDelClick);
    return false;
}

TEditDialog::TEditDialog(TdmData &dm, Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_mode(mode)
{
    // A fixed-size dialog with title and close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// keepAdding shows only when adding and navigator only when editing; the stretch pushes the
// buttons right. The layout has no parent, so the caller must place it.
QHBoxLayout *TEditDialog::bottomBar(QWidget *keepAdding, QWidget *navigator, std::initializer_list<QWidget *> buttons)
{
    auto *bar = new QHBoxLayout;
    if (keepAdding) {
        bar->addWidget(keepAdding);
        keepAdding->setVisible(m_mode == NewMode);
    }
    if (navigator) {
        bar->addWidget(navigator);
        navigator->setVisible(m_mode == EditMode);
    }
    bar->addStretch();
    for (QWidget *b : buttons)
        bar->addWidget(b);
    return bar;
}

void TEditDialog::lockKeyField(QLineEdit *field)
{
    // Only editing locks the key; a new record leaves it editable.
    if (m_mode != EditMode)
        return;
    field->setReadOnly(true);
    field->setStyleSheet(QStringLiteral("background: rgb(163,149,242);"));
}

// Enter as in TListScreen without the grid cases: a multi-line editor's Enter goes to QDialog's
// own handling, a focused push button is clicked, and anything else passes focus on.
void TEditDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget *focus = focusWidget();
        if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
            return QDialog::keyPressEvent(event);
        if (auto *b = qobject_cast<QPushButton *>(focus)) {
            b->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
