/*
 * Edits one piecework record, either a new one or the current row of the register's list. The
 * constructor builds the form and then fills it: PrepareNext in new mode, LoadFromRow in edit
 * mode, and LoadFromRow again whenever the navigator moves. The employee and process codes are
 * resolved by pressing Enter (keyPressEvent) or through the replaceable pickers. ShowProcess fills
 * the process fields and price and stores the key in m_process, which is saved as F_gxID. recalc
 * keeps the total equal to price times quantity. btnSaveClick checks the input, writes it in one
 * transaction, updates the list, and then closes or clears the form for the next entry.
 */
#include "piecework/uFrmSCJJcountEdit.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "masterdata/uDlgEmpXz.h"
#include "masterdata/uDlgGxXz.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>


// The list is used to read the row in edit mode, to drive the navigator, and to be updated after
// saving; LoadFromRow and the save path both skip their list work when it is null.
TFrmSCJJcountEdit::TFrmSCJJcountEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent)
    : TEditDialog(dm, mode, parent)
    , m_list(list)
{
    setWindowTitle(mode == NewMode ? QStringLiteral("员工计件数据编辑 - 新增") : QStringLiteral("员工计件数据编辑 - 修改"));
    dtpDatetime = new QDateEdit(QDate::currentDate(), this);
    dtpDatetime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDatetime->setCalendarPopup(true);
    edtShengChanCode = new QLineEdit(this);
    edtEmpCode = new QLineEdit(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("选择员工"));
    edtEmpName = new QLineEdit(this);
    edtDept = new QLineEdit(this);
    edtgxcode = new QLineEdit(this);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(QStringLiteral("…"));
    SpeedButton2->setToolTip(QStringLiteral("选择工序"));
    edtName = new QLineEdit(this);
    edtgoodname = new QLineEdit(this);
    edttype = new QLineEdit(this);
    edtspec = new QLineEdit(this);
    edtunit = new QLineEdit(this);
    // These fields are only ever filled by lookups or from the row, so they are read-only and left
    // out of focus.
    for (QLineEdit *e : {edtEmpName, edtDept, edtName, edtgoodname, edttype, edtspec, edtunit})
        setDisplayOnly(e);
    cePrice = new platform::CurrencyEdit(this);
    cePrice->setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
    // The price normally comes from the chosen process; ClickFocus keeps it out of the tab chain
    // while a click can still change it, and recalc follows the change.
    cePrice->setFocusPolicy(Qt::ClickFocus);
    rceAmount = new platform::CalcEdit(this);
    cetotalPrice = new platform::CurrencyEdit(this);
    cetotalPrice->setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
    // The total is derived by recalc from price and quantity, so it cannot be typed.
    cetotalPrice->setReadOnly(true);
    cetotalPrice->setFocusPolicy(Qt::NoFocus);
    cetotalPrice->setStyleSheet(QStringLiteral("background: #b0f0f0;"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(48);
    Memo1->setTabChangesFocus(true);

    // Each box checked here makes PrepareNext keep that group's values for the next new record;
    // the group is shown only in new mode.
    GroupBox3 = new QGroupBox(this);
    cbCode = new QCheckBox(QStringLiteral("生产单号"), GroupBox3);
    cbEmpcode = new QCheckBox(QStringLiteral("员工姓名"), GroupBox3);
    cbgxcode = new QCheckBox(QStringLiteral("产品工序"), GroupBox3);
    auto *gb = new QHBoxLayout(GroupBox3);
    auto *note = new QLabel(QStringLiteral("若当前打勾选中，表示当前项目在新增时不会改变。"), GroupBox3);
    note->setStyleSheet(QStringLiteral("color: #0000c0;"));
    gb->addWidget(note);
    gb->addWidget(cbCode);
    gb->addWidget(cbEmpcode);
    gb->addWidget(cbgxcode);
    // Checked by default, so after a new record is saved the dialog stays open and is cleared for
    // the next one instead of closing.
    CheckBox1 = new QCheckBox(QStringLiteral("连续增加"), this);
    CheckBox1->setChecked(true);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Neither button is auto-default, so pressing Enter in a field is not taken as a click on Save
    // or Cancel.
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    DBNavigator1 = new platform::RecordNavigator(this);
    DBNavigator1->setDataSet(list);

    auto *g = new QGridLayout;
    auto label = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    // Puts a code field and its picker button side by side, with no margins, in one grid cell.
    auto withButton = [this](QLineEdit *e, QToolButton *b) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(e);
        h->addWidget(b);
        return w;
    };
    g->addWidget(label("生产日期："), 0, 0);
    g->addWidget(dtpDatetime, 0, 1);
    g->addWidget(label("生产单号："), 0, 2);
    g->addWidget(edtShengChanCode, 0, 3, 1, 3);
    g->addWidget(label("员工工号："), 1, 0);
    g->addWidget(withButton(edtEmpCode, SpeedButton1), 1, 1);
    g->addWidget(label("员工姓名："), 1, 2);
    g->addWidget(edtEmpName, 1, 3);
    g->addWidget(label("部    门："), 1, 4);
    g->addWidget(edtDept, 1, 5);
    g->addWidget(label("工序编码："), 2, 0);
    g->addWidget(withButton(edtgxcode, SpeedButton2), 2, 1);
    g->addWidget(label("工序名称："), 2, 2);
    g->addWidget(edtName, 2, 3);
    g->addWidget(label("产品名称："), 2, 4);
    g->addWidget(edtgoodname, 2, 5);
    g->addWidget(label("类    型："), 3, 0);
    g->addWidget(edttype, 3, 1);
    g->addWidget(label("规    格："), 3, 2);
    g->addWidget(edtspec, 3, 3);
    g->addWidget(label("计量单位："), 3, 4);
    g->addWidget(edtunit, 3, 5);
    g->addWidget(label("单    价："), 4, 0);
    g->addWidget(cePrice, 4, 1);
    g->addWidget(label("数    量："), 4, 2);
    g->addWidget(rceAmount, 4, 3);
    g->addWidget(label("计件工价："), 4, 4);
    g->addWidget(cetotalPrice, 4, 5);
    g->addWidget(label("备    注："), 5, 0, Qt::AlignTop);
    g->addWidget(Memo1, 5, 1, 1, 5);
    auto *bottom = bottomBar(CheckBox1, DBNavigator1, {btnSave, btnCancel});
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(GroupBox3);
    v->addLayout(bottom);
    // Tabbing goes through the typed fields only; the display-only fields and both picker buttons
    // have NoFocus.
    setTabOrder(dtpDatetime, edtShengChanCode);
    setTabOrder(edtShengChanCode, edtEmpCode);
    setTabOrder(edtEmpCode, edtgxcode);
    setTabOrder(edtgxcode, rceAmount);
    setTabOrder(rceAmount, Memo1);
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(SpeedButton2)})
        w->setFocusPolicy(Qt::NoFocus);

    // In new mode PrepareNext clears every group, because no keep box is checked yet; in edit mode
    // the form starts from the list's current row.
    GroupBox3->setVisible(mode == NewMode);
    if (mode == NewMode)
        PrepareNext();
    else
        LoadFromRow();

    // The employee picker returns a code, and an empty code leaves the form unchanged; the process
    // picker returns a key, and a key of zero or less means nothing was chosen.
    pickEmployee = [this](const QString &initial) {
        TDlgEmpXz dlg(m_dm, this);
        PlaceForm(&dlg, 1, this);
        return dlg.Pick(initial);
    };
    pickProcess = [this](qint64 initial) {
        TDlggxXz dlg(m_dm, this);
        PlaceForm(&dlg, 1, this);
        return dlg.Pick(initial);
    };
    // Any change to the price or the quantity recomputes the total.
    connect(cePrice, &platform::CurrencyEdit::valueChanged, this, &TFrmSCJJcountEdit::recalc);
    connect(rceAmount, &platform::CalcEdit::valueChanged, this, &TFrmSCJJcountEdit::recalc);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmSCJJcountEdit::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmSCJJcountEdit::SpeedButton2Click);
    connect(btnSave, &QPushButton::clicked, this, &TFrmSCJJcountEdit::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Moving through the list reloads the form from the new current row, in either mode.
    connect(DBNavigator1, &platform::RecordNavigator::moved, this, &TFrmSCJJcountEdit::LoadFromRow);
}

void TFrmSCJJcountEdit::setDisplayOnly(QLineEdit *e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("background: #b0f0f0;"));
}

void TFrmSCJJcountEdit::recalc()
{
    // Example: a price of 1.25 and a quantity of 8 give a total of 10.00.
    cetotalPrice->setValue(Money::product(cePrice->value(), rceAmount->value()));
}

void TFrmSCJJcountEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter is handled only for the two code fields; in every other field it goes straight to the
    // base dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The code fields look their record up first, then move on.
        if (focusWidget() == edtEmpCode)
            EmpCodeEnter();
        else if (focusWidget() == edtgxcode)
            GxCodeEnter();
    }
    // This is reached in every case, after any lookup, so the base dialog's own key handling still
    // runs.
    TEditDialog::keyPressEvent(event);
}

// An empty code does nothing and a failed query returns silently. If no employee has this code,
// the picker opens with the typed text. A match rewrites the code as stored and fills the name,
// but not the department; save reads the department from t_employee anyway.
void TFrmSCJJcountEdit::EmpCodeEnter()
{
    const QString code = edtEmpCode->text().trimmed();
    if (code.isEmpty())
        return;
    QSqlQuery q(m_dm.db());
    if (!m_dm.OpenQuery(q, QStringLiteral("select F_Code, F_Name from t_employee where F_Code = :code"),
                        {{QStringLiteral("code"), code}}))
        return;
    if (!q.next()) {
        SpeedButton1Click();
        return;
    }
    edtEmpCode->setText(q.value(0).toString());
    edtEmpName->setText(q.value(1).toString());
}

// If the picked code is no longer found, all three employee fields are cleared rather than left
// showing an earlier choice.
void TFrmSCJJcountEdit::SpeedButton1Click()
{
    const QString code = pickEmployee(edtEmpCode->text());
    if (code.isEmpty())
        return;
    QSqlQuery q(m_dm.db());
    if (!m_dm.OpenQuery(q, QStringLiteral("select F_Code, F_Name, F_dept from t_employee where F_Code = :code"),
                        {{QStringLiteral("code"), code}}))
        return;
    const bool found = q.next();
    edtEmpCode->setText(found ? q.value(0).toString() : QString());
    edtEmpName->setText(found ? q.value(1).toString() : QString());
    edtDept->setText(found ? q.value(2).toString() : QString());
}

// Returns false, with the form unchanged, when the query fails or no process has this key.
// bareCode picks which code is shown: F_gxCode when true, F_Code when false.
bool TFrmSCJJcountEdit::ShowProcess(qint64 id, bool bareCode)
{
    QSqlQuery q(m_dm.db());
    if (!m_dm.OpenQuery(q, QStringLiteral("select F_ID, F_Code, F_gxCode, F_Name, F_goodname, F_type, F_spec, F_unit, F_price "
                                          "from wg_WorkingProduct where F_ID = :id"),
                        {{QStringLiteral("id"), id}})
        || !q.next())
        return false;
    // The key is stored first, so a save always refers to the process whose fields are shown.
    m_process = q.value(0).toLongLong();
    edtgxcode->setText(q.value(bareCode ? 2 : 1).toString());
    edtName->setText(q.value(3).toString());
    edtgoodname->setText(q.value(4).toString());
    edttype->setText(q.value(5).toString());
    edtspec->setText(q.value(6).toString());
    edtunit->setText(q.value(7).toString());
    cePrice->setValue(Money::fromVariant(q.value(8)));
    // The total is recomputed directly here rather than relying on the price signal alone.
    recalc();
    return true;
}

// An empty code does nothing.
void TFrmSCJJcountEdit::GxCodeEnter()
{
    const QString code = edtgxcode->text().trimmed();
    if (code.isEmpty())
        return;
    // Several products may share the code: the first process found is taken.
    const qint64 id = m_dm.QueryInteger(QStringLiteral("select F_ID from wg_WorkingProduct where F_gxCode = :code order by F_ID"),
                                        {{QStringLiteral("code"), code}});
    // A result of zero or less is taken as no match and opens the process picker instead.
    if (id <= 0) {
        SpeedButton2Click();
        return;
    }
    ShowProcess(id, false);
}

void TFrmSCJJcountEdit::SpeedButton2Click()
{
    // The picker starts at the current process key; a result of zero or less leaves the form as it
    // is.
    const qint64 id = pickProcess(m_process);
    if (id > 0)
        ShowProcess(id, true);
}

void TFrmSCJJcountEdit::LoadFromRow()
{
    // With no list or an empty list, the form keeps its current values.
    if (!m_list || m_list->isEmpty())
        return;
    // Only the first ten characters are parsed, so any time part stored with the date is dropped.
    dtpDatetime->setDate(QDate::fromString(m_list->text(QStringLiteral("F_datetime")).left(10), QStringLiteral("yyyy-MM-dd")));
    edtShengChanCode->setText(m_list->text(QStringLiteral("F_ShengChanCode")));
    edtEmpCode->setText(m_list->text(QStringLiteral("F_EmpCode")));
    edtEmpName->setText(m_list->text(QStringLiteral("F_EmpName")));
    m_process = m_list->value(QStringLiteral("F_gxID")).toLongLong();
    edtgxcode->setText(m_list->text(QStringLiteral("F_gxcode")));
    edtName->setText(m_list->text(QStringLiteral("F_name")));
    edtDept->setText(m_list->text(QStringLiteral("F_dept")));
    edtgoodname->setText(m_list->text(QStringLiteral("F_goodName")));
    edttype->setText(m_list->text(QStringLiteral("F_type")));
    edtspec->setText(m_list->text(QStringLiteral("F_spec")));
    edtunit->setText(m_list->text(QStringLiteral("F_unit")));
    cePrice->setValue(Money::fromVariant(m_list->value(QStringLiteral("F_price"))));
    rceAmount->setValue(Money::fromVariant(m_list->value(QStringLiteral("F_Amount"))));
    // This is set after price and quantity, so the stored total replaces anything the two lines
    // above recomputed.
    cetotalPrice->setValue(Money::fromVariant(m_list->value(QStringLiteral("F_totalprice"))));
    Memo1->setPlainText(m_list->text(QStringLiteral("F_mem")));
}

// For each keep box left unchecked, that group is cleared. For each checked box, the values stay
// and the code field leaves the focus chain, so tabbing skips the kept value. The date, quantity,
// total and memo are reset in every case.
void TFrmSCJJcountEdit::PrepareNext()
{
    if (!cbCode->isChecked()) {
        edtShengChanCode->clear();
    } else {
        edtShengChanCode->setFocusPolicy(Qt::NoFocus);
    }
    if (!cbEmpcode->isChecked()) {
        edtEmpCode->clear();
        edtEmpName->clear();
        edtDept->clear();
    } else {
        edtEmpCode->setFocusPolicy(Qt::NoFocus);
    }
    if (!cbgxcode->isChecked()) {
        for (QLineEdit *e : {edtgxcode, edtName, edtgoodname, edttype, edtspec, edtunit})
            e->clear();
    } else {
        edtgxcode->setFocusPolicy(Qt::NoFocus);
    }
    Memo1->clear();
    dtpDatetime->setDate(QDate::currentDate());
    rceAmount->setValue(Money());
    cetotalPrice->setValue(Money());
}

// Returns false after showing a message when the quantity is invalid, the employee or process name
// is empty, or the write fails; nothing is written in those cases.
bool TFrmSCJJcountEdit::btnSaveClick()
{
    // A quantity typed but not yet left counts.
    if (!rceAmount->isAcceptable()) {
        m_dm.ShowMsg(QStringLiteral("数量不是有效的数字或算式！"), MsgInfo);
        rceAmount->setFocus();
        return false;
    }
    // The typed text is evaluated again so a quantity not yet committed is used; empty text gives
    // zero, and a changed value also updates the total.
    Money amount;
    if (!rceAmount->text().trimmed().isEmpty())
        platform::CalcEdit::evaluate(rceAmount->text(), &amount);
    if (amount != rceAmount->value()) {
        rceAmount->setValue(amount);
        recalc();
    }
    // The key of the edited row is taken before writing, because the list is reopened afterwards
    // and it is needed to find the row again.
    const qint64 editedId = m_mode == EditMode && m_list ? m_list->id() : 0;
    // The name is filled only by a lookup, so a code typed without Enter or the picker leaves it
    // empty and blocks the save.
    if (edtEmpName->text().trimmed().isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("员工姓名不能为空，请输入！"), MsgInfo);
        edtEmpCode->setFocus();
        return false;
    }
    if (edtName->text().trimmed().isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("工序名称不能为空，请输入！"), MsgInfo);
        edtgxcode->setFocus();
        return false;
    }
    // The wait cursor is used only in a GUI application with the dialog visible; headless runs
    // skip it.
    const bool gui = qobject_cast<QApplication *>(QCoreApplication::instance()) && isVisible();
    if (gui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    qint64 newId = 0;
    {
        // The guard's scope closes before the cursor is restored and the result is reported.
        TransactionGuard tx(m_dm.db());
        const QString empCode = edtEmpCode->text().trimmed();
        // The department the employee has in the register now.
        const QString dept = m_dm.QueryString(QStringLiteral("select F_dept from t_employee where F_Code = :code"),
                                              {{QStringLiteral("code"), empCode}});
        QSqlQuery q(m_dm.db());
        // The transaction must be active and the statement must prepare; otherwise ok stays false
        // and nothing is bound or run.
        ok = tx.active()
            && q.prepare(m_mode == NewMode
                             ? QStringLiteral("Insert into wg_ShengChanRec(f_datetime,f_shengchancode,f_empCode, f_empName,f_gxID,"
                                              "f_price,f_amount,f_totalprice,F_dept,F_editDate,F_mem) Values(:datetime,"
                                              ":shengchancode,:empCode,:empName,:gxID,:price, :amount,:totalPrice,:dept,:editDate,:mem) ")
                             : QStringLiteral("Update wg_ShengChanRec Set F_datetime = :datetime,f_shengchancode = :shengchancode, "
                                              "f_empcode = :empCode,f_empName = :empName,F_gxID = :gxID,F_price = :price, "
                                              "F_amount = :amount,F_totalPrice = :totalPrice,F_dept = :dept, "
                                              "f_editDate = :editDate,F_mem = :mem Where f_ID = :ID "));
        if (ok) {
            q.bindValue(QStringLiteral(":datetime"), dtpDatetime->date().toString(QStringLiteral("yyyy-MM-dd")));
            q.bindValue(QStringLiteral(":shengchancode"), edtShengChanCode->text().trimmed());
            q.bindValue(QStringLiteral(":empCode"), empCode);
            q.bindValue(QStringLiteral(":empName"), edtEmpName->text().trimmed());
            q.bindValue(QStringLiteral(":gxID"), m_process);
            q.bindValue(QStringLiteral(":price"), cePrice->value().toDouble());
            q.bindValue(QStringLiteral(":amount"), rceAmount->value().toDouble());
            q.bindValue(QStringLiteral(":totalPrice"), cetotalPrice->value().toDouble());
            q.bindValue(QStringLiteral(":dept"), dept);
            // The edit date is always today's date, both on insert and on update.
            q.bindValue(QStringLiteral(":editDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
            q.bindValue(QStringLiteral(":mem"), Memo1->toPlainText());
            if (m_mode == EditMode)
                q.bindValue(QStringLiteral(":ID"), editedId);
            ok = q.exec();
            // On PostgreSQL the new key comes from lastval() in the same session; on other
            // databases it comes from the driver's lastInsertId.
            if (ok && m_mode == NewMode)
                newId = m_dm.dialect().isPostgres() ? m_dm.QueryInteger(QStringLiteral("select lastval()"))
                                                    : q.lastInsertId().toLongLong();
            // The commit is tried only after the statement has succeeded, and its result decides
            // ok.
            ok = ok && tx.commit();
        }
    }
    if (gui)
        QApplication::restoreOverrideCursor();
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), MsgError);
        return false;
    }
    if (m_list) {
        // A new record joins the end of the list without reloading it; the
        // list goes to its last row either way.
        const bool appended = m_mode == NewMode && newId > 0 && m_list->appendRecord(newId);
        if (!appended) {
            m_list->reopen(false);
            if (m_mode == EditMode)
                m_list->Locate(QStringLiteral("F_ID"), editedId);
            else
                m_list->Last();
        }
    }
    // An edit, or a new record with continuous adding turned off, closes the dialog. Otherwise the
    // form is cleared for the next entry, keeping the checked groups, and focus returns to the
    // date.
    if (m_mode == EditMode || !CheckBox1->isChecked()) {
        accept();
        return true;
    }
    PrepareNext();
    dtpDatetime->setFocus();
    return true;
}
