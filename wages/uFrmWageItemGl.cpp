/*
 * Maintains the wage item definitions kept as Sys_wgcols rows with f_tblname 'sys', through three
 * dialogs. TFrmWageItemGl shows one item category at a time in a batch-mode data set. It checks
 * every formula before writing with applyUpdates, can reset items from DefaultWageItems in one
 * transaction, prints or designs the item list, and opens TFrmEditWageOrder. TFrmEditWageOrder
 * edits the display and calculation orders of active items and can set fixed default orders.
 * TDlgEditWages sets one wage column on every row of a month to a constant or to a formula that
 * wages::ParseFormula turns into SQL.
 */
#include "wages/uFrmWageItemGl.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "schema/DefaultWageItems.h"
#include "wages/FormulaLanguage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

TFrmWageItemGl::TFrmWageItemGl(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("自定义工资栏目"));
    QryTable = new platform::DataSet(dm.db(), this);
    QryTable->setBaseTable(QStringLiteral("Sys_wgcols"));
    // Batch mode keeps grid edits in the data set until applyUpdates in Button4Click writes them
    // together.
    QryTable->setBatchMode(true);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    auto cols = platform::GridColumns({{"F_Code", "字段名称", 74}, {"F_Flag", "有效", 36}, {"F_Name", "项目名称", 94},
                                       {"F_Expression", "计算工式", 243}});
    cols[0].readOnly = true; // the wage column an item stands for never changes
    DBGridEh1->setColumns(cols);
    DBGridEh1->setReadOnly(false);
    DBGridEh1->setFooterVisible(true);
    // Inactive rows (F_Flag null or 0) return false and keep the grid's default colours. Active
    // f_gz205 and f_gz208 rows, matched in any case, get their own text colour. Every other active
    // row gets red text on the button background colour.
    DBGridEh1->setRowColour([this](int row, QColor *text, QColor *background) {
        const QVariant flag = QryTable->value(row, QryTable->fieldIndex(QStringLiteral("F_Flag")));
        if (flag.isNull() || flag.toInt() == 0)
            return false;
        const QString code = QryTable->value(row, QryTable->fieldIndex(QStringLiteral("F_Code"))).toString().toLower();
        if (code == QLatin1String("f_gz205") || code == QLatin1String("f_gz208")) {
            *text = QColor(128, 128, 192);
            return true;
        }
        *text = QColor(255, 0, 0);
        *background = palette().color(QPalette::Button);
        return true;
    });

    RadioGroup1 = new QButtonGroup(this);
    auto *groupBox = new QGroupBox(QStringLiteral("项目分类"), this);
    auto *gv = new QVBoxLayout(groupBox);
    const QStringList captions = {QStringLiteral("应发项目    +"), QStringLiteral("应扣项目    -"), QStringLiteral("不直接加减项目"),
                                  QStringLiteral("说明性文字项目")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], groupBox);
        RadioGroup1->addButton(r, i);
        gv->addWidget(r);
    }
    RadioGroup1->button(0)->setChecked(true);
    auto *help = new QGroupBox(QStringLiteral("遇到困难时："), this);
    auto *restore = new QPushButton(QStringLiteral("恢复默认"), help);
    auto *hv = new QVBoxLayout(help);
    hv->addWidget(restore);
    auto *left = new QVBoxLayout;
    left->addWidget(groupBox);
    left->addWidget(help);
    left->addStretch();
    auto *note = new QLabel(QStringLiteral("（\"计件工资\"）是内定栏目，系统自动计算。不得修改名称和公式，可选是否设置有效）"), this);
    note->setWordWrap(true);
    auto *right = new QVBoxLayout;
    right->addWidget(note);
    right->addWidget(DBGridEh1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *design = new QPushButton(QStringLiteral("设置工资项目表"), this);
    auto *print = new QPushButton(QStringLiteral("打印工资项目表"), this);
    auto *order = new QPushButton(QStringLiteral("!设置公式计算次序"), this);
    auto *apply = new QPushButton(QStringLiteral("!工资表启用此设置"), this);
    for (QPushButton *b : {order, apply})
        b->setStyleSheet(QStringLiteral("color: red;"));
    for (QPushButton *b : {restore, design, print, order, apply})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("若每月工资栏目相同，仅一次设置即可。"), this));
    bottom->addStretch();
    bottom->addWidget(design);
    bottom->addWidget(print);
    bottom->addWidget(order);
    bottom->addWidget(apply);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addLayout(bottom);
    resize(720, 460);

    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TFrmWageItemGl::RadioGroup1Click);
    connect(restore, &QPushButton::clicked, this, &TFrmWageItemGl::Button1Click);
    connect(apply, &QPushButton::clicked, this, &TFrmWageItemGl::Button4Click);
    connect(print, &QPushButton::clicked, this, &TFrmWageItemGl::Button3Click);
    connect(design, &QPushButton::clicked, this, &TFrmWageItemGl::BitBtn1Click);
    connect(order, &QPushButton::clicked, this, &TFrmWageItemGl::Button2Click);
    RadioGroup1Click(0);
}

void TFrmWageItemGl::RadioGroup1Click(int index)
{
    // Maps a button id to an f_i category: 0 gives 2, 1 gives 3, 2 gives 1 and 3 gives 4. An
    // out-of-range id is clamped first, so -1, which checkedId returns when nothing is checked,
    // loads category 2.
    static const int categories[] = {2, 3, 1, 4};
    m_category = categories[qBound(0, index, 3)];
    // Unwritten edits of the previous category are dropped.
    if (!QryTable->open(QStringLiteral("select * from Sys_wgcols where COALESCE(f_i,0) = :cat and f_tblname = 'sys'"),
                        {{QStringLiteral("cat"), m_category}}))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    QryTable->setFieldType(QStringLiteral("F_Flag"), platform::FieldType::Flag);
}

// Returns true only after the definitions are written and the dialog is accepted. A declined
// question, a refused row or a failed write each return false and leave the dialog open.
bool TFrmWageItemGl::Button4Click()
{
    if (m_dm.ShowMsg(QStringLiteral("工资表计算真的要启用此设置吗？"), MsgQuestion) != MsgOk)
        return false;
    QryTable->Post();
    // Formulas outside the language are pointed out before anything is written.
    const int code = QryTable->fieldIndex(QStringLiteral("F_Code"));
    const int expr = QryTable->fieldIndex(QStringLiteral("F_Expression"));
    for (int r = 0; r < QryTable->rowCount(); ++r) {
        const QString formula = QryTable->value(r, expr).toString();
        if (formula.trimmed().isEmpty())
            continue;
        wages::FormulaError error;
        // The column test comes before parsing, so a formula on a column that is not a numeric
        // wage column is refused even when it parses; the cursor moves to that row so the user
        // sees which one.
        if (!wages::IsNumericWageColumn(QryTable->value(r, code).toString())) {
            QryTable->setRecNo(r);
            m_dm.ShowMsg(QStringLiteral("说明性文字项目不能设置计算公式：") + QryTable->value(r, code).toString(), MsgWarning);
            return false;
        }
        // Parsed only for validity: no SQL text is requested, so false is passed where
        // TDlgEditWages passes its PostgreSQL flag.
        if (!wages::ParseFormula(formula, false, nullptr, &error)) {
            QryTable->setRecNo(r);
            m_dm.ShowMsg(QryTable->value(r, code).toString() + QStringLiteral(" 的") + wages::DescribeFormulaError(formula, error),
                         MsgWarning);
            return false;
        }
    }
    QString why;
    // Pending edits are written by one applyUpdates call; on failure its reason is shown and the
    // dialog stays open.
    if (!QryTable->applyUpdates(&why)) {
        m_dm.ShowMsg(why, MsgError);
        return false;
    }
    m_dm.ShowMsg(QStringLiteral("工资项目更改设置成功！"), MsgInfo);
    accept();
    return true;
}

// Writes the defaults straight to the database, not through the grid's data set. Each
// DefaultWageItem without keepAll updates the 'sys' row with its code; an item with no such row
// updates nothing and still counts as success. The first failed statement stops the loop, and
// commit is then skipped.
void TFrmWageItemGl::Button1Click()
{
    if (m_dm.ShowMsg(QStringLiteral("启用默认设置，你所做的工资项目修改将丢失，真的\n要重新设置吗？"), MsgQuestion) != MsgOk)
        return;
    bool ok = false;
    {
        TransactionGuard tx(m_dm.db());
        QSqlQuery q(m_dm.db());
        // The CASE keeps the current F_Flag when :keep is 1. An item with keepFlag leaves the
        // on/off choice alone; any other item sets F_Flag to 1 or 0 from inUse.
        ok = tx.active()
            && q.prepare(QStringLiteral("update Sys_wgcols set F_Name = :name, F_Flag = CASE WHEN :keep = 1 THEN F_Flag ELSE :flag END, "
                                        "F_Expression = :expr, F_Order = :ord where F_tblName = 'sys' and F_Code = :code"));
        for (const DefaultWageItem &item : DefaultWageItems()) {
            if (!ok)
                break;
            if (item.keepAll)
                continue;
            q.bindValue(QStringLiteral(":name"), item.name);
            q.bindValue(QStringLiteral(":keep"), item.keepFlag ? 1 : 0);
            q.bindValue(QStringLiteral(":flag"), item.inUse ? 1 : 0);
            q.bindValue(QStringLiteral(":expr"), item.expression);
            q.bindValue(QStringLiteral(":ord"), item.order);
            q.bindValue(QStringLiteral(":code"), item.code);
            ok = q.exec();
        }
        // Commit is tried only when the transaction started, the statement prepared and every
        // update ran.
        ok = ok && tx.commit();
    }
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return;
    }
    m_dm.ShowMsg(QStringLiteral("工资项目更改设置成功！"), MsgInfo);
    // Reopening the category on screen shows the reset values and drops any unwritten grid edits.
    RadioGroup1Click(RadioGroup1->checkedId());
}

void TFrmWageItemGl::Button3Click()
{
    platform::DataSet list(m_dm.db());
    // Lists every active item across all categories in display order, whichever category is shown;
    // a null f_flag counts as inactive.
    list.open(QStringLiteral("select * from Sys_wgcols where f_tblname = 'sys' and COALESCE(f_flag,0) = 1 order by F_order"));
    ShowReport(m_dm, QStringLiteral("frGongzixiangmu"), &list);
}

void TFrmWageItemGl::BitBtn1Click()
{
    platform::DataSet list(m_dm.db());
    list.open(QStringLiteral("select * from Sys_wgcols where f_tblname = 'sys' and COALESCE(f_flag,0) = 1 order by F_order"));
    DesignReport(m_dm, QStringLiteral("frGongzixiangmu"), &list);
}

void TFrmWageItemGl::Button2Click()
{
    // The order dialog has its own data set and writes its own changes; this grid is not reloaded
    // afterwards.
    TFrmEditWageOrder dlg(m_dm, this);
    PlaceForm(&dlg, 1, this);
    m_dm.prompter().showModal(&dlg);
}

void TFrmWageItemGl::keyPressEvent(QKeyEvent *event)
{
    // Return and keypad Enter never reach QDialog's default handling, so they never close this
    // dialog. With the grid's four columns, Enter in the last one goes to (3 + 1) % 4 = 0.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QTableView *v = DBGridEh1->view();
        if (focusWidget() == v) {
            // Enter in the grid moves one column to the right, round to the first.
            const QModelIndex cur = v->currentIndex();
            if (cur.isValid())
                v->setCurrentIndex(v->model()->index(cur.row(), (cur.column() + 1) % v->model()->columnCount()));
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFrmEditWageOrder::TFrmEditWageOrder(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("显示计算顺序调整"));
    QryTable = new platform::DataSet(dm.db(), this);
    QryTable->setBaseTable(QStringLiteral("Sys_wgcols"));
    QryTable->setBatchMode(true);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    DBGridEh1->setReadOnly(false);
    auto cols = platform::GridColumns({{"F_CaluOrder", "计算顺序", 66}, {"F_Order", "显示顺序", 66}, {"F_Code", "字段名称", 75},
                                       {"F_Flag", "有效", 39}, {"F_Name", "项目名称", 95}, {"F_Expression", "计算工式", 275}});
    for (int i = 2; i < cols.size(); ++i)
        cols[i].readOnly = true; // only the two orders are edited here
    DBGridEh1->setColumns(cols);
    auto *label = new QLabel(QStringLiteral("工资表显示计算顺序调整："), this);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    auto *defaults = new QPushButton(QStringLiteral("默认设置"), this);
    auto *apply = new QPushButton(QStringLiteral("设置生效"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("若每月工资栏目相同，仅一次设置即可。"), this));
    bottom->addStretch();
    bottom->addWidget(defaults);
    bottom->addWidget(apply);
    bottom->addWidget(close);
    auto *v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addWidget(DBGridEh1, 1);
    v->addLayout(bottom);
    resize(680, 420);
    connect(defaults, &QPushButton::clicked, this, &TFrmEditWageOrder::Button3Click);
    connect(apply, &QPushButton::clicked, this, &TFrmEditWageOrder::Button1Click);
    connect(close, &QPushButton::clicked, this, &TFrmEditWageOrder::Button2Click);
    Open();
}

void TFrmEditWageOrder::Open()
{
    // Only active 'sys' items appear, and a null f_tblname or F_Flag counts as not matching. Rows
    // are sorted by display order, so the reopen after a write shows the new order.
    if (!QryTable->open(QStringLiteral("select * from Sys_wgcols where COALESCE(f_tblname,'') = 'sys' and COALESCE(F_Flag,0) = 1 "
                                       "order by F_Order")))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    QryTable->setFieldType(QStringLiteral("F_Flag"), platform::FieldType::Flag);
}

// Applies the pending edits; on failure it shows the reason and returns false, so callers neither
// report success nor reload.
bool TFrmEditWageOrder::write()
{
    QString why;
    if (!QryTable->applyUpdates(&why)) {
        m_dm.ShowMsg(why, MsgError);
        return false;
    }
    return true;
}

void TFrmEditWageOrder::Button1Click()
{
    if (m_dm.ShowMsg(QStringLiteral("工资表显示顺序真的要启用此设置吗？"), MsgQuestion) != MsgOk)
        return;
    QryTable->Post();
    if (!write())
        return;
    m_dm.ShowMsg(QStringLiteral("工资项目更改设置成功！"), MsgInfo);
    Open();
}

void TFrmEditWageOrder::Button3Click()
{
    // Fixed default orders, looked up by lower-cased item code; each value is used for both
    // display and calculation order.
    static const QHash<QString, int> orders = {
        {QStringLiteral("f_gz200"), 100}, {QStringLiteral("f_gz205"), 105}, {QStringLiteral("f_gz208"), 110},
        {QStringLiteral("f_gz100"), 112}, {QStringLiteral("f_gz101"), 113}, {QStringLiteral("f_gz206"), 115},
        {QStringLiteral("f_gz102"), 116}, {QStringLiteral("f_gz103"), 117}, {QStringLiteral("f_gz201"), 120},
        {QStringLiteral("f_gz202"), 125}, {QStringLiteral("f_gz207"), 130}, {QStringLiteral("f_gz300"), 205},
        {QStringLiteral("f_gz301"), 210}, {QStringLiteral("f_gz302"), 215}, {QStringLiteral("f_gz116"), 305},
        {QStringLiteral("f_gz117"), 310}, {QStringLiteral("f_gz118"), 315}, {QStringLiteral("f_gz119"), 320},
        {QStringLiteral("f_gz115"), 325}, {QStringLiteral("f_gzt00"), 450}, {QStringLiteral("f_gzt09"), 500}};
    QryTable->Post();
    const int code = QryTable->fieldIndex(QStringLiteral("F_Code"));
    // Only rows currently loaded, which are the active items, are changed; a code missing from the
    // table keeps its orders. For F_GZ200, both F_Order and F_caluOrder become 100. Each row is
    // posted before the cursor moves on, and the result is written at once without asking.
    for (int r = 0; r < QryTable->rowCount(); ++r) {
        const auto it = orders.constFind(QryTable->value(r, code).toString().toLower());
        if (it == orders.constEnd())
            continue;
        QryTable->setRecNo(r);
        QryTable->setValue(QStringLiteral("F_Order"), *it);
        QryTable->setValue(QStringLiteral("F_caluOrder"), *it);
        QryTable->Post();
    }
    if (!write())
        return;
    m_dm.ShowMsg(QStringLiteral("工资项目更改设置成功！"), MsgInfo);
    Open();
}

void TFrmEditWageOrder::Button2Click()
{
    // Asks only while a record is being edited, not in Browse state. Any answer other than OK
    // rejects without writing, and a failed write keeps the dialog open.
    if (QryTable->state() != platform::DataSet::Browse) {
        if (m_dm.ShowMsg(QStringLiteral("当前设置已更改，是否保存当前设置？"), MsgQuestion) == MsgOk) {
            QryTable->Post();
            if (!write())
                return;
        }
    }
    reject();
}

// The column list holds the names of active 'sys' items in categories 1 to 3, in calculation
// order. Choosing one puts its code in the read-only Edit1, which Button1Click uses as the target
// column.
TDlgEditWages::TDlgEditWages(TdmData &dm, const QString &month, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_month(month)
{
    setWindowTitle(QStringLiteral("批量修改工资数据"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setStyleSheet(QStringLiteral("color: red;"));
    Edit2 = new QLineEdit(this);
    auto *heading = new QLabel(QStringLiteral("成批自动修改所选员工的以下选定栏目的工资："), this);
    heading->setStyleSheet(QStringLiteral("color: blue;"));
    auto *examples = new QGroupBox(QStringLiteral("上格填写说明：（举例说明）"), this);
    auto *eg = new QGridLayout(examples);
    const char *lines[][2] = {{"每个相同金额：", "100.25"}, {"各人分别增加75：", "f_gz200 + 75"},
                              {"各人分别提升3%：", "f_gz200 * 1.03"}, {"其他两栏目的和：", "f_gz201 + f_gz202"}};
    for (int i = 0; i < 4; ++i) {
        eg->addWidget(new QLabel(QString::fromUtf8(lines[i][0]), examples), i, 0);
        eg->addWidget(new QLabel(QString::fromUtf8(lines[i][1]), examples), i, 1);
    }
    auto *explain = new QLabel(QStringLiteral("修改说明："), this);
    explain->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("工资栏目："), this), 0, 0);
    form->addWidget(ComboBox1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("字段名："), this), 1, 0);
    form->addWidget(Edit1, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("修 改 为："), this), 2, 0);
    form->addWidget(Edit2, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(form);
    v->addWidget(explain);
    v->addWidget(examples);
    v->addLayout(buttons);
    m_dm.FillComboBox(QStringLiteral("select F_Name from Sys_wgcols where COALESCE(f_tblname,'') = 'sys' and COALESCE(F_Flag,0) = 1 "
                                     "and COALESCE(f_i,0) in (1, 2, 3) order by F_caluOrder"),
                      ComboBox1);
    // No item is preselected, and the change handler is connected only afterwards, so filling the
    // list does not trigger a lookup.
    ComboBox1->setCurrentIndex(-1);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TDlgEditWages::ComboBox1Change);
    connect(ok, &QPushButton::clicked, this, &TDlgEditWages::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgEditWages::ComboBox1Change()
{
    Edit1->setText(m_dm.QueryString(QStringLiteral("select F_code from Sys_wgcols where F_tblName = 'sys' and F_Name = :n"),
                                    {{QStringLiteral("n"), ComboBox1->currentText()}}));
}

void TDlgEditWages::Button1Click()
{
    const QString column = Edit1->text().trimmed().toLower();
    const QString value = Edit2->text().trimmed();
    // A blank column or value returns before accept, so the dialog stays open.
    if (column.isEmpty() || value.isEmpty())
        return;
    const bool pg = m_dm.dialect().isPostgres();
    QString sql;
    // Only a numeric wage column with a formula that parses is changed. Otherwise nothing is
    // written, but the dialog is still accepted below, so the sheet reopens.
    if (wages::IsNumericWageColumn(column) && wages::ParseFormula(value, pg, &sql)) {
        bool ok = false;
        bool tried = false;
        {
            TransactionGuard tx(m_dm.db());
            QSqlQuery q(m_dm.db());
            // A trial select of the sum first runs the translated expression over the month, so an
            // expression the database rejects fails before any update; such a failure shows no
            // message.
            q.prepare(QStringLiteral("select sum(%1) from wg_salaryREC where F_Month = :m").arg(sql));
            q.bindValue(QStringLiteral(":m"), m_month);
            tried = tx.active() && q.exec();
            if (tried) {
                q.finish();
                // Outside PostgreSQL the new value is wrapped in ROUND(..., 4). For the dialog's
                // own example, f_gz200 * 1.03 typed for column f_gz201, one statement sets f_gz201
                // on every row of the month, rounded to four decimals.
                q.prepare(QStringLiteral("update wg_salaryREC set %1 = %2 where F_Month = :m")
                              .arg(column, pg ? sql : QStringLiteral("ROUND(%1, 4)").arg(sql)));
                q.bindValue(QStringLiteral(":m"), m_month);
                ok = q.exec() && tx.commit();
            }
        }
        if (tried && !ok)
            m_dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
    }
    // Reached whether or not the update ran, so the caller's reopen happens either way.
    accept();
}
