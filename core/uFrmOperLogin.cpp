/*
 * Shows the operator login as a modal dialog. The constructor lists operators whose F_Flag is not
 * 1 and preselects the remembered one, btnOKClick checks the name and password against OperList,
 * and finishWith records an Outcome and closes. A successful login stores the name, writes the log
 * and pushes the operator's permissions to the main window through SetLimits. The window has no
 * close button, and Escape and window-manager closes are refused, so only the two buttons end the
 * dialog. ShowLogin creates, runs and destroys it and returns the outcome.
 */
#include "core/uFrmOperLogin.h"

#include "core/Actions.h"
#include "core/DataDm.h"
#include "core/Icons.h"
#include "core/PubUnit.h"
#include "core/uFrmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Paints the 338-by-56 title banner, the same width as the fixed-size dialog, with a horizontal
// gradient and the title in white.
QPixmap banner()
{
    QPixmap pm(338, 56);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 338, 0);
    g.setColorAt(0, QColor(0x1e, 0x4f, 0x9c));
    g.setColorAt(1, QColor(0x12, 0x8c, 0xb4));
    p.fillRect(pm.rect(), g);
    QFont f;
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("操作员登录"));
    return pm;
}

} // namespace

TfrmOperLogin::TfrmOperLogin(TdmData &dm, TFrmMain *mainWindow, int mode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_main(mainWindow)
    , m_mode(mode)
{
    setWindowTitle(QStringLiteral("登录窗口"));
    // CustomizeWindowHint with only the title hint leaves out the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(338, 223);

    auto *pic = new QLabel(this);
    pic->setPixmap(banner());
    pic->setFixedHeight(56);
    auto *note = new QLabel(
        QStringLiteral("请输入正确的操作员编号及密码，系统超级用户“admin”，系统初始密码为空："), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #0000ff;"));

    cbbName = new QComboBox(this);
    cbbName->setEditable(true);
    // Names typed into the box are not added to its list.
    cbbName->setInsertPolicy(QComboBox::NoInsert);
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    // With auto-default off, Enter reaches keyPressEvent instead of silently pressing OK.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("姓  名："), this), 0, 0);
    form->addWidget(cbbName, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("密  码："), this), 1, 0);
    form->addWidget(edtPassword, 1, 1);
    form->setContentsMargins(24, 0, 24, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->setContentsMargins(0, 0, 24, 0);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->addWidget(pic);
    auto *noteBox = new QVBoxLayout;
    noteBox->setContentsMargins(16, 0, 16, 0);
    noteBox->addWidget(note);
    outer->addLayout(noteBox);
    outer->addLayout(form);
    outer->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmOperLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOperLogin::btnCancelClick);

    // COALESCE treats a null F_Flag as 0, so only operators flagged 1 are left out.
    m_dm.FillComboBox(QStringLiteral("select F_Name from OperList where COALESCE(F_Flag,0) <> 1"),
                      cbbName);
    cbbName->setEditText(m_dm.config().value(QStringLiteral("Config"), QStringLiteral("CurOperName")));
    // The last operator is usually the next one: start in the password box.
    if (cbbName->currentText().trimmed().isEmpty())
        cbbName->setFocus();
    else
        edtPassword->setFocus();
}

void TfrmOperLogin::btnOKClick()
{
    const QString name = cbbName->currentText().trimmed();
    if (name.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("请选择用户！"), MsgInfo);
        cbbName->setFocus();
        return;
    }
    const SqlParams byName = {{QStringLiteral("name"), name}};
    // The name lookup repeats the flag filter, so a typed name of a flagged operator counts as not
    // found; a non-positive id means no match.
    const qint64 id = m_dm.QueryInteger(
        QStringLiteral("select F_ID from OperList where F_Name = :name and COALESCE(F_Flag,0) <> 1"),
        byName);
    if (id <= 0) {
        m_dm.ShowMsg(QStringLiteral("此操作员并不存在，请重新选择操作员！"), MsgInfo);
        cbbName->setFocus();
        return;
    }
    const QString stored = m_dm.QueryString(
        QStringLiteral("select F_PassWord from OperList where F_ID = :id"), {{QStringLiteral("id"), id}});
    if (VerifyOperatorPassword(edtPassword->text(), stored)) {
        logIn(name);
        finishWith(LoggedIn);
        return;
    }
    // m_failed is counted before the check. Wrong attempts 1 to 3 see before equal to 0, 1 and 2
    // and may retry, and the fourth wrong attempt, with before equal to 3, ends the dialog. A
    // re-login then ends as Cancelled, and a first login ends as EndProgram, which makes
    // RunPayroll return 0.
    const int before = m_failed++;
    if (before < 3) {
        m_dm.ShowMsg(QStringLiteral("用户名或密码不正确，请重新输入！"), MsgInfo);
        edtPassword->selectAll();
        edtPassword->setFocus();
        return;
    }
    if (m_mode == 1) {
        m_dm.WriteLog(QStringLiteral("更换操作员失败！"));
        m_dm.ShowMsg(QStringLiteral("更换操作员失败!"), MsgError);
        finishWith(Cancelled);
    } else {
        m_dm.WriteLog(QStringLiteral("登录失败！"));
        m_dm.ShowMsg(QStringLiteral("非法操作员!"), MsgError);
        finishWith(EndProgram);
    }
}

// The name is stored and remembered for the next login before SetLimits reads the name box.
void TfrmOperLogin::logIn(const QString &name)
{
    m_dm.globals().curOperName = name;
    m_dm.config().setValue(QStringLiteral("Config"), QStringLiteral("CurOperName"), name);
    m_dm.WriteLog(QStringLiteral("登录成功！"));
    SetLimits();
    if (m_main)
        m_main->ShowOperator(name, QDateTime::currentDateTime());
}

void TfrmOperLogin::SetLimits()
{
    if (!m_main)
        return;
    // admin sees every permission action, while other operators get each one only through
    // HasPermission. Actions without needsPermission are left as they are, and the menus are
    // updated once after all of them.
    const bool admin = cbbName->currentText().trimmed() == QLatin1String("admin");
    for (const ActionInfo &a : MainActions()) {
        if (a.needsPermission)
            m_main->SetActionVisible(a.code, admin || m_dm.HasPermission(a.code));
    }
    m_main->UpdateMenuVisibility();
}

void TfrmOperLogin::btnCancelClick()
{
    // Cancelling the first login ends the program; cancelling a re-login keeps the current
    // operator.
    finishWith(m_mode == 0 ? EndProgram : Cancelled);
}

void TfrmOperLogin::finishWith(Outcome outcome)
{
    m_outcome = outcome;
    // m_closing is raised only around done(), so closeEvent and reject let this close through
    // while any other attempt is refused. done() ends exec with Accepted only for LoggedIn.
    m_closing = true;
    done(outcome == LoggedIn ? QDialog::Accepted : QDialog::Rejected);
    m_closing = false;
}

void TfrmOperLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a button presses it; elsewhere it moves on like Tab.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
        } else {
            focusNextChild();
        }
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // only the buttons close this window
    QDialog::keyPressEvent(event);
}

void TfrmOperLogin::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore(); // Alt+F4 is swallowed
}

void TfrmOperLogin::reject()
{
    // Escape and any other reject path do nothing unless finishWith is closing the dialog.
    if (m_closing)
        QDialog::reject();
}

TfrmOperLogin::Outcome ShowLogin(TdmData &dm, TFrmMain *mainWindow, int mode)
{
    // In mode 1 the main window is the parent; at start-up there is none, because the main window
    // is still hidden. The dialog lives on the stack, so it is destroyed when this returns its
    // outcome.
    TfrmOperLogin dlg(dm, mainWindow, mode, mode == 1 ? mainWindow : nullptr);
    dlg.exec();
    return dlg.outcome();
}
