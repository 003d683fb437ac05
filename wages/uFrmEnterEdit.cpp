/*
 * An edit dialog for one wg_EnterOut entry: a dated amount booked for an employee under a wage
 * item. The sign of kind picks deduction or payable wording and the item category, and kind is
 * stored as F_OperFlag on insert. In edit mode the fields load from the list dataset's current
 * row, and each navigator move reloads them; in new mode they start empty. The employee code and
 * name come from typing a code and pressing Enter, or from the picker. btnSaveClick validates,
 * then inserts or updates inside a transaction, reopens the list on the saved row, and either
 * closes or clears the fields for the next entry.
 */
#include "wages/uFrmEnterEdit.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "masterdata/uDlgEmpXz.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

TFrmEnterEdit::TFrmEnterEdit(TdmData &dm, Mode mode, int kind, platform::DataSet *list, QWidget *parent)
    : TEditDialog(dm, mode, parent)
    , m_kind(kind)
    , m_list(list)
{
    // Any negative kind means deductions; the subclasses pass -1 for deductions and 1 for
    // payables.
    const bool out = kind < 0;
    setWindowTitle((out ? QStringLiteral("员工代扣项目记录") : QStringLiteral("员工应发项目记录"))
                   + (mode == NewMode ? QStringLiteral(" - 新增") : QStringLiteral(" - 修改")));
    dtpDatetime = new QDateEdit(QDate::currentDate(), this);
    dtpDatetime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDatetime->setCalendarPopup(true);
    edtcode = new QLineEdit(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    edtName = new QLineEdit(this);
    cbbItem = new QComboBox(this);
    cbbItem->setEditable(true);
    cbbType = new QComboBox(this);
    cbbType->setEditable(true);
    // The filter reloads the type list each time the box gains focus; see eventFilter.
    cbbType->installEventFilter(this);
    cePrice = new platform::CurrencyEdit(this);
    cePrice->setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
    edtMaker = new QLineEdit(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);
    CheckBox1 = new QCheckBox(QStringLiteral("连续增加"), this);
    // Ticked by default, so saving a new entry keeps the dialog open for another one.
    CheckBox1->setChecked(true);
    DBNavigator1 = new platform::RecordNavigator(this);
    DBNavigator1->setDataSet(list);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // With auto-default off, Enter does not press Save or Cancel; keyPressEvent uses Enter in the
    // code field to look up the employee.
    btnSave->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *code = new QHBoxLayout;
    code->setSpacing(2);
    code->addWidget(edtcode);
    code->addWidget(SpeedButton1);
    auto *g = new QGridLayout;
    auto label = [this](const QString &t) { return new QLabel(t, this); };
    g->addWidget(label(QStringLiteral("日    期：")), 0, 0);
    g->addWidget(dtpDatetime, 0, 1);
    g->addWidget(label(QStringLiteral("员工工号：")), 1, 0);
    g->addLayout(code, 1, 1);
    g->addWidget(label(QStringLiteral("员工姓名：")), 2, 0);
    g->addWidget(edtName, 2, 1);
    g->addWidget(label(QStringLiteral("项目名称：")), 3, 0);
    g->addWidget(cbbItem, 3, 1);
    g->addWidget(label(QStringLiteral("项目类型：")), 4, 0);
    g->addWidget(cbbType, 4, 1);
    g->addWidget(label(QStringLiteral("金    额：")), 5, 0);
    g->addWidget(cePrice, 5, 1);
    g->addWidget(label(QStringLiteral("负 责 人：")), 6, 0);
    g->addWidget(edtMaker, 6, 1);
    g->addWidget(label(out ? QStringLiteral("说明备注：") : QStringLiteral("备注信息：")), 7, 0, Qt::AlignTop);
    g->addWidget(Memo1, 7, 1);
    auto *bottom = bottomBar(CheckBox1, DBNavigator1, {btnSave, cancel});
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bottom);

    // The item list: names of the items in use of the kind's category.
    m_dm.FillComboBox(QStringLiteral("select distinct F_Name from sys_wgcols where COALESCE(f_tblName,'') = 'sys' and "
                                     "COALESCE(F_flag,0) = 1 and f_Name <> '' and F_i = :cat"),
                      cbbItem, {{QStringLiteral("cat"), out ? 3 : 2}});
    // New mode starts from empty fields; edit mode copies the list's current row.
    if (mode == NewMode)
        ClearFields();
    else
        LoadFromRow();
    // The dialog is fixed at its natural size, widened to at least 360 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    // A public hook that can be replaced. By default it opens TDlgEmpXz, starting from the text
    // typed so far, and returns the chosen code.
    pickEmployee = [this](const QString &initial) {
        TDlgEmpXz dlg(m_dm, this);
        PlaceForm(&dlg, 1, this);
        return dlg.Pick(initial);
    };
    connect(cbbItem, &QComboBox::currentTextChanged, this, &TFrmEnterEdit::cbbItemChange);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmEnterEdit::SpeedButton1Click);
    connect(btnSave, &QPushButton::clicked, this, &TFrmEnterEdit::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // editedId is read at save time. After the user navigates, a save in edit mode updates the row
    // that is current then, not the one first opened.
    connect(DBNavigator1, &platform::RecordNavigator::moved, this, &TFrmEnterEdit::LoadFromRow);
}

bool TFrmEnterEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The types used before by entries of this kind are reloaded on every focus-in. The typed text
    // is saved and put back around the refill so it survives.
    if (watched == cbbType && event->type() == QEvent::FocusIn) {
        const QString typed = cbbType->currentText();
        m_dm.FillComboBox(QStringLiteral("select distinct F_type from wg_EnterOut where F_type <> '' and F_operFlag = :k"), cbbType,
                          {{QStringLiteral("k"), m_kind}});
        cbbType->setEditText(typed);
    }
    return TEditDialog::eventFilter(watched, event);
}

void TFrmEnterEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter in the code field runs the lookup, and the key still goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == edtcode)
        EmpCodeEnter();
    TEditDialog::keyPressEvent(event);
}

void TFrmEnterEdit::ClearFields()
{
    dtpDatetime->setDate(QDate::currentDate());
    for (QLineEdit *e : {edtcode, edtName, edtMaker})
        e->clear();
    cbbItem->setEditText(QString());
    cbbType->setEditText(QString());
    // Money() is zero, which btnSaveClick rejects, so a fresh entry needs an amount.
    cePrice->setValue(Money());
    Memo1->clear();
    // The item code is cleared too, so a stale code cannot carry into the next entry.
    m_itemCode.clear();
}

void TFrmEnterEdit::LoadFromRow()
{
    // With no list, or an empty one, the fields keep their current values.
    if (!m_list || m_list->isEmpty())
        return;
    // Only the first 10 characters are parsed as yyyy-MM-dd, so both date-only and date-time texts
    // load. An unparseable value gives an invalid QDate.
    dtpDatetime->setDate(QDate::fromString(m_list->text(QStringLiteral("F_MakeDate")).left(10), QStringLiteral("yyyy-MM-dd")));
    edtcode->setText(m_list->text(QStringLiteral("F_Code")));
    edtName->setText(m_list->text(QStringLiteral("F_Name")));
    // Signals are blocked so cbbItemChange does not look the code up again; the stored F_Itemcode
    // is kept as saved.
    cbbItem->blockSignals(true);
    cbbItem->setEditText(m_list->text(QStringLiteral("F_ItemName")));
    cbbItem->blockSignals(false);
    m_itemCode = m_list->text(QStringLiteral("F_Itemcode"));
    cbbType->setEditText(m_list->text(QStringLiteral("F_Type")));
    cePrice->setValue(Money::fromVariant(m_list->value(QStringLiteral("F_Price"))));
    Memo1->setPlainText(m_list->text(QStringLiteral("F_Mem")));
    edtMaker->setText(m_list->text(QStringLiteral("F_Maker")));
}

void TFrmEnterEdit::cbbItemChange()
{
    const QString name = cbbItem->currentText().trimmed();
    // The code is looked up by item name among the 'sys' rows of Sys_wgcols, with no filter on
    // flag or category. An empty or blank name gives an empty code.
    m_itemCode = name.isEmpty() ? QString()
                                : m_dm.QueryString(QStringLiteral("select f_code from Sys_wgcols where F_tblName = 'sys' and F_Name = :n"),
                                                   {{QStringLiteral("n"), name}});
}

void TFrmEnterEdit::showEmployee(const QString &code)
{
    QSqlQuery q(m_dm.db());
    // Found only when the query opens and returns a row. Otherwise both fields are cleared, which
    // also wipes an unknown code the user typed; a found row refills both fields from t_employee.
    const bool found = m_dm.OpenQuery(q, QStringLiteral("select F_Code, F_Name from t_employee where F_Code = :c"), {{QStringLiteral("c"), code}})
        && q.next();
    edtcode->setText(found ? q.value(0).toString() : QString());
    edtName->setText(found ? q.value(1).toString() : QString());
}

void TFrmEnterEdit::EmpCodeEnter()
{
    const QString code = edtcode->text().trimmed();
    if (code.isEmpty())
        return;
    // A known code is filled in directly. An unknown one opens the picker, seeded with the typed
    // text.
    if (m_dm.QueryInteger(QStringLiteral("select count(*) from t_employee where F_Code = :c"), {{QStringLiteral("c"), code}}) > 0)
        showEmployee(code);
    else
        SpeedButton1Click();
}

void TFrmEnterEdit::SpeedButton1Click()
{
    // The picked value is trimmed and looked up. A code that is not in t_employee clears both
    // fields.
    const QString code = pickEmployee(edtcode->text());
    showEmployee(code.trimmed());
}

bool TFrmEnterEdit::btnSaveClick()
{
    if (edtcode->text().trimmed().isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("员工编码不能为空，请输入！"), MsgInfo);
        edtcode->setFocus();
        return false;
    }
    // A typed amount not yet left counts.
    Money typed;
    // Text that fails to parse leaves the edit's previous value in place.
    if (cePrice->hasFocus() && Money::parse(cePrice->text(), &typed))
        cePrice->setValue(typed);
    // Only exactly zero is rejected; a negative amount passes whatever the kind.
    if (cePrice->value() == Money()) {
        m_dm.ShowMsg(QStringLiteral("金额不能为0，请输入发生金额！"), MsgInfo);
        cePrice->setFocus();
        return false;
    }
    // The id of the list's current row at the moment of saving; 0 in new mode or when there is no
    // list.
    const qint64 editedId = m_mode == EditMode && m_list ? m_list->id() : 0;
    qint64 newId = 0;
    bool ok = false;
    {
        TransactionGuard tx(m_dm.db());
        QSqlQuery q(m_dm.db());
        // ok stays true only if the transaction started, the statement prepared, it ran, and the
        // commit succeeded.
        ok = tx.active()
            && q.prepare(m_mode == NewMode
                             ? QStringLiteral("insert into wg_EnterOut (F_Code, F_Name, F_Itemcode, F_ItemName, F_Type, F_EditDate, "
                                              "F_MakeDate, F_Maker, F_OperName, F_OperFlag, F_Price, F_Mem) values (:code, :name, "
                                              ":item, :itemName, :type, :edit, :make, :maker, :oper, :flag, :price, :mem)")
                             : QStringLiteral("update wg_EnterOut set F_Code = :code, F_Name = :name, F_Itemcode = :item, "
                                              "F_ItemName = :itemName, F_Type = :type, F_EditDate = :edit, F_MakeDate = :make, "
                                              "F_Maker = :maker, F_OperName = :oper, F_Price = :price, F_Mem = :mem where F_ID = :id"));
        if (ok) {
            q.bindValue(QStringLiteral(":code"), edtcode->text().trimmed());
            q.bindValue(QStringLiteral(":name"), edtName->text().trimmed());
            q.bindValue(QStringLiteral(":item"), m_itemCode);
            q.bindValue(QStringLiteral(":itemName"), cbbItem->currentText().trimmed());
            q.bindValue(QStringLiteral(":type"), cbbType->currentText().trimmed());
            // F_EditDate is always today's date and F_MakeDate is the chosen date, both as
            // yyyy-MM-dd text.
            q.bindValue(QStringLiteral(":edit"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
            q.bindValue(QStringLiteral(":make"), dtpDatetime->date().toString(QStringLiteral("yyyy-MM-dd")));
            q.bindValue(QStringLiteral(":maker"), edtMaker->text().trimmed());
            q.bindValue(QStringLiteral(":oper"), m_dm.globals().curOperName);
            q.bindValue(QStringLiteral(":price"), cePrice->value().toDouble());
            q.bindValue(QStringLiteral(":mem"), Memo1->toPlainText());
            if (m_mode == NewMode)
                q.bindValue(QStringLiteral(":flag"), m_kind);
            else
                q.bindValue(QStringLiteral(":id"), editedId);
            ok = q.exec();
            if (ok && m_mode == NewMode)
                newId = m_dm.dialect().isPostgres() ? m_dm.QueryInteger(QStringLiteral("select lastval()")) : q.lastInsertId().toLongLong();
            ok = ok && tx.commit();
        }
    }
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), MsgError);
        return false;
    }
    // After reopening, the cursor goes to the edited row. For a new entry it goes to the new row,
    // or to the last row when the new one is not in the reopened list.
    if (m_list) {
        m_list->reopen(false);
        if (m_mode == EditMode)
            m_list->Locate(QStringLiteral("F_ID"), editedId);
        else if (!m_list->Locate(QStringLiteral("F_ID"), newId))
            m_list->Last();
    }
    // Edit mode, or an unticked 连续增加 box, closes the dialog. Otherwise the fields clear and focus
    // returns to the date for the next entry.
    if (m_mode == EditMode || !CheckBox1->isChecked()) {
        accept();
        return true;
    }
    ClearFields();
    dtpDatetime->setFocus();
    return true;
}
