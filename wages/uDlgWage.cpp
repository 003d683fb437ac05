/*
 * Two dialogs for wage months. TDlgOpenWage lists the wg_Month rows in a grid and, on OK or a
 * double-click, returns the current row's F_TableName, which is the month code. TDlgNewWage takes
 * a month and a piecework counting period, then offers two ways. Way 1 (Button1) registers the
 * month and fills one row per employee from piecework or from the register. Way 2 (Button2)
 * registers it and copies a template month's rows, clearing the unticked items. Both ways go
 * through create(), which asks before replacing an existing month, and then report the month code
 * through onCreated. The item ticks live in the scratch table tempWageItem, which FormShow refills
 * from Sys_wgcols.
 */
#include "wages/uDlgWage.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "wages/WageMonths.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDlgOpenWage::TDlgOpenWage(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("打开工资表"));
    QryTable = new platform::DataSet(dm.db(), this);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    DBGridEh1->setColumns(platform::GridColumns({{"F_CnTitle", "工资表名", 119}, {"F_CreateTime", "创建时间", 138}, {"F_Creater", "创建人", 129}}));
    auto *label = new QLabel(QStringLiteral("选择打开数据表"), this);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addWidget(DBGridEh1, 1);
    v->addLayout(buttons);
    resize(430, 320);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &platform::DBGrid::doubleClicked, this, &QDialog::accept);
    // Opened last, after the grid is bound to the dataset. Month codes are "yyyyMM" text, so
    // ordering by F_TableName is chronological: 202312 sorts before 202401.
    QryTable->open(QStringLiteral("select * from wg_Month order by F_TableName"));
}

QString TDlgOpenWage::chosen() const
{
    // An empty table gives an empty string, the same value a cancel produces, so callers only need
    // to test isEmpty.
    return QryTable->isEmpty() ? QString() : QryTable->text(QStringLiteral("F_TableName"));
}

QString TDlgOpenWage::ChooseExisting(TdmData &dm, QWidget *parent)
{
    // With no registered month the dialog is never built or shown, and the caller gets the same
    // empty result as a cancel.
    if (dm.QueryInteger(QStringLiteral("select count(*) from wg_Month")) <= 0)
        return {};
    TDlgOpenWage dlg(dm, parent);
    // Placed against the parent's own parent widget when there is a parent, otherwise with no
    // reference widget.
    PlaceForm(&dlg, 1, parent ? parent->parentWidget() : nullptr);
    return dlg.Choose();
}

QString TDlgOpenWage::Choose()
{
    // Any result other than Accepted, such as Cancel or closing the window, yields an empty code.
    return m_dm.prompter().showModal(this) == QDialog::Accepted ? chosen() : QString();
}

TDlgNewWage::TDlgNewWage(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("新建工资表"));
    // Every date edit gets a calendar popup. dtpDate's format wraps yyyy and MM in literal text,
    // so the control reads as a sentence naming the month.
    auto date = [this](const QString &format) {
        auto *d = new QDateEdit(this);
        d->setDisplayFormat(format);
        d->setCalendarPopup(true);
        return d;
    };
    dtpDate = date(QStringLiteral("我要创建yyyy年MM月的工资表"));
    dtpFromDate = date(QStringLiteral("yyyy-MM-dd"));
    dtpToDate = date(QStringLiteral("yyyy-MM-dd"));
    RadioButton1 = new QRadioButton(QStringLiteral("1、 导入工资表员工名单："), this);
    RadioButton2 = new QRadioButton(QStringLiteral("2、将以往月份的固定工资数据复制过来，要复制的内容在右表选择："), this);
    fromPiecework = new QRadioButton(QStringLiteral("从计件工资表中"), this);
    fromRegister = new QRadioButton(QStringLiteral("从职工登记表中"), this);
    auto *sources = new QButtonGroup(this);
    sources->addButton(fromPiecework);
    sources->addButton(fromRegister);
    fromPiecework->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("确定"), this);
    auto *pick = new QPushButton(QStringLiteral("请选择历史表作为模板，当前选定："), this);
    pick->setFlat(true);
    pick->setStyleSheet(QStringLiteral("color: blue; text-align: left;"));
    pick->setCursor(Qt::PointingHandCursor);
    Label9 = new QLabel(QStringLiteral("(模板未选定)"), this);
    items = new platform::DataSet(dm.db(), this);
    // Button2Click posts the pending edit and then reads the ticks straight from the dataset rows.
    items->setBatchMode(true); // the ticks stay in this dialog
    itemGrid = new platform::DBGrid(this);
    itemGrid->setDataSet(items);
    auto itemCols = platform::GridColumns({{"F_Check", "状态", 40}, {"F_Name", "项目名称", 100}, {"F_code", "关联字段", 70}});
    itemCols[1].readOnly = itemCols[2].readOnly = true; // only the tick is chosen
    itemGrid->setColumns(itemCols);
    itemGrid->setReadOnly(false);
    Panel2 = new QWidget(this);
    auto *pv = new QVBoxLayout(Panel2);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(new QLabel(QStringLiteral("要复制固定工资数的字段名：(可多选择)"), Panel2));
    pv->addWidget(itemGrid);

    auto *left = new QVBoxLayout;
    left->addWidget(dtpDate);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("计件工资统计时段：自"), this));
    period->addWidget(dtpFromDate);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(dtpToDate);
    left->addLayout(period);
    left->addWidget(RadioButton1);
    auto *src = new QHBoxLayout;
    src->addWidget(fromPiecework);
    src->addWidget(fromRegister);
    src->addStretch();
    src->addWidget(Button1);
    left->addLayout(src);
    left->addWidget(RadioButton2);
    auto *box = new QGroupBox(this);
    auto *bv = new QHBoxLayout(box);
    bv->addWidget(pick);
    bv->addWidget(Label9, 1);
    bv->addWidget(Button2);
    left->addWidget(box);
    auto *note = new QLabel(QStringLiteral("    * 注意：在开始导入生成工资前，请调整工资表中的“计件工资统计时段”,以便计算正确的计件工欠资"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    note->setWordWrap(true);
    left->addWidget(note);
    left->addStretch();
    auto *h = new QHBoxLayout(this);
    h->addLayout(left, 3);
    h->addWidget(Panel2, 2);
    resize(760, 360);

    // Changing the month resets the counting period to that month through dtpDateChange.
    connect(dtpDate, &QDateEdit::dateChanged, this, &TDlgNewWage::dtpDateChange);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { ChooseWay(1); });
    // Picking either data source also switches the dialog to way 1, so its confirm button becomes
    // enabled.
    connect(fromPiecework, &QRadioButton::clicked, this, [this] { ChooseWay(1); });
    connect(fromRegister, &QRadioButton::clicked, this, [this] { ChooseWay(1); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { ChooseWay(2); });
    // Picking a template switches to way 2 first. A non-empty pick becomes m_template and the
    // label shows its title; a cancel keeps the previous template.
    connect(pick, &QPushButton::clicked, this, [this] {
        ChooseWay(2);
        TDlgOpenWage dlg(m_dm, this);
        PlaceForm(&dlg, 1, this);
        const QString month = dlg.Choose();
        if (!month.isEmpty())
            ChooseTemplate(month);
        Button2->setEnabled(true);
    });
    connect(Button1, &QPushButton::clicked, this, &TDlgNewWage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDlgNewWage::Button2Click);
    // Run from the constructor, so the dialog starts on the current month, with a freshly loaded
    // item list and way 1 selected.
    FormShow();
}

void TDlgNewWage::FormShow()
{
    // The first day of today's month; for example, the 17th of a month becomes the 1st.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    dtpDate->setDate(first);
    // Called directly because dateChanged fires only on a real change. If the edit already held
    // this date, the period would otherwise stay unset.
    dtpDateChange();
    // The scratch table is emptied and reloaded on every show. It gets each item flagged 1 with
    // F_tblname 'sys', in F_caluOrder, all unticked (F_Check 0). A null flag or a null table name
    // counts as 0 or '' and is left out.
    m_dm.EnsureScratchTable(QStringLiteral("tempWageItem"));
    m_dm.ExecStatement(QStringLiteral("delete from tempWageItem"));
    m_dm.ExecStatement(QStringLiteral("insert into tempWageItem(F_Check,F_Code,F_Name) select 0,F_Code,F_Name from Sys_wgcols "
                                      "where COALESCE(F_Flag,0) = 1 and COALESCE(F_tblname,'') = 'sys' order by F_caluOrder"));
    items->open(QStringLiteral("select * from tempWageItem"));
    // F_Check is typed as a flag so the grid edits it as a tick.
    items->setFieldType(QStringLiteral("F_Check"), platform::FieldType::Flag);
    ChooseWay(1);
}

void TDlgNewWage::dtpDateChange()
{
    dtpFromDate->setDate(dtpDate->date());
    // The period ends one day before the same day of the next month. From the 1st of February in a
    // leap year: plus one month gives the 1st of March, minus one day gives the 29th of February.
    dtpToDate->setDate(dtpDate->date().addMonths(1).addDays(-1));
}

void TDlgNewWage::ChooseWay(int way)
{
    // RadioButton1 and RadioButton2 are set by hand so exactly one matches the way. Only the
    // matching confirm button is enabled, and the item panel shows only for way 2.
    RadioButton1->setChecked(way == 1);
    RadioButton2->setChecked(way == 2);
    Button1->setEnabled(way == 1);
    Button2->setEnabled(way == 2);
    Panel2->setVisible(way == 2);
}

void TDlgNewWage::ChooseTemplate(const QString &month)
{
    m_template = month;
    // Label9 shows the month's title, while the code itself is kept in m_template for
    // Button2Click.
    Label9->setText(m_dm.QueryString(QStringLiteral("select F_cnTitle from wg_Month where F_TableName = :m"),
                                     {{QStringLiteral("m"), month}}));
}

bool TDlgNewWage::create()
{
    // The first attempt never replaces anything; only the Exists result leads to the question
    // below.
    wages::CreateResult r = wages::CreateWageMonth(m_dm, dtpDate->date(), dtpFromDate->date(), dtpToDate->date(), false);
    if (r == wages::CreateResult::Exists) {
        if (m_dm.ShowMsg(QStringLiteral("警告！") + dtpDate->date().toString(QStringLiteral("yyyy年MM"))
                             + QStringLiteral("月的工资表已经存在，是否要删除它并开始重建？"),
                         MsgQuestion)
            != MsgOk)
            return false;
        // Only after the user confirms is the month rebuilt, with replace set.
        r = wages::CreateWageMonth(m_dm, dtpDate->date(), dtpFromDate->date(), dtpToDate->date(), true);
    }
    // A refusal, or Failed from either call, gives false. The failure message is shown by
    // CreateWageMonth itself.
    return r == wages::CreateResult::Created;
}

void TDlgNewWage::Button1Click()
{
    // Computed before create(), so onCreated receives the code whatever create() returns.
    const QString month = wages::MonthCode(dtpDate->date());
    if (create()) {
        const bool ok = fromPiecework->isChecked()
            ? wages::FillFromPiecework(m_dm, month, dtpFromDate->date(), dtpToDate->date())
            : wages::FillFromRegister(m_dm, month);
        if (!ok)
            m_dm.ShowMsg(QStringLiteral("创建失败，请检查数据连接......"), MsgError);
        // Set once the month is registered, even if filling it then failed, because the empty
        // month already exists.
        m_created = month;
    }
    // This runs, and the dialog closes accepted, whether or not create() succeeded.
    if (onCreated)
        onCreated(month);
    accept();
}

void TDlgNewWage::Button2Click()
{
    // Post moves the grid's pending tick edit into its row, so the last tick clicked is counted in
    // the loop below.
    items->Post();
    QStringList clear;
    const int check = items->fieldIndex(QStringLiteral("F_Check"));
    const int code = items->fieldIndex(QStringLiteral("F_Code"));
    // Each unticked item's F_Code goes into the clear list. With three items and only the second
    // ticked, the first and third codes are cleared in every copied row.
    for (int r = 0; r < items->rowCount(); ++r) {
        if (items->value(r, check).toInt() == 0)
            clear << items->value(r, code).toString();
    }
    // On a refusal or a failure the dialog stays open on way 2.
    if (!create())
        return;
    const QString month = wages::MonthCode(dtpDate->date());
    // With no template picked, the month is only registered, with no rows, and is still reported
    // as created.
    if (!m_template.isEmpty() && !wages::CopyFromTemplate(m_dm, m_template, month, clear))
        m_dm.ShowMsg(QStringLiteral("创建失败，请检查数据连接......"), MsgError);
    m_created = month;
    // Unlike way 1, way 2 does not close the dialog here.
    if (onCreated)
        onCreated(month);
}
