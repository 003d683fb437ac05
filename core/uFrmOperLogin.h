#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;
class TFrmMain;

// The login window: checks an operator's name and password, remembers the
// operator and applies its permissions to the main window. Mode 0 is the
// first login at start-up, mode 1 the re-login from the main window.
class TfrmOperLogin : public QDialog
{
    Q_OBJECT

public:
    enum Outcome { LoggedIn, Cancelled, EndProgram };

    TfrmOperLogin(TdmData &dm, TFrmMain *mainWindow, int mode, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    int failedAttempts() const { return m_failed; }
    Outcome outcome() const { return m_outcome; }

    void btnOKClick();
    void btnCancelClick();
    // Applies the permissions of the operator named in the name box.
    void SetLimits();

    QComboBox *cbbName = nullptr;
    QLineEdit *edtPassword = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void finishWith(Outcome outcome);
    void logIn(const QString &name);

    TdmData &m_dm;
    TFrmMain *m_main;
    int m_mode;
    int m_failed = 0;
    Outcome m_outcome = Cancelled;
    bool m_closing = false;
};

// Creates the login window in the given mode, shows it modally, destroys it.
TfrmOperLogin::Outcome ShowLogin(TdmData &dm, TFrmMain *mainWindow, int mode);
