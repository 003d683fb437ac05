/*
 * Runs start-up in a fixed order: a splash window, the data module and its database connection,
 * the main window built but hidden, the mode-0 login, and only then the event loop. A failed
 * connection, or a login that ends other than LoggedIn, returns 0 before the main window is ever
 * shown.
 */
#include "core/Startup.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/uFrmMain.h"
#include "core/uFrmOperLogin.h"
#include "core/uFrmSplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

int RunPayroll(QApplication &app)
{
    // Dates read and written without an explicit format look like 2024-05-31.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    splash->repaint();
    app.setApplicationDisplayName(QString());
    QGuiApplication::setApplicationDisplayName(QStringLiteral("禾朗工资管理软件(网络版)"));

    QtPrompter prompter;
    // prompter is declared before dm, and dm before mainWindow, so each is destroyed after the
    // objects that hold a reference to it.
    TdmData dm(prompter, AppPaths::detect());
    // Connect reports progress through this callback: an empty text closes the splash, and any
    // other text becomes its status line.
    const bool connected = dm.Connect([&](const QString &text) {
        if (text.isEmpty())
            splash->close();
        else
            splash->setStatus(text);
    });
    if (!connected)
        return 0;
    splash->setStatus(QStringLiteral("连接成功，正在登录 ....."));

    TFrmMain mainWindow(dm);

    splash->setStatus(QStringLiteral("连接成功，正在登录 ..."));
    QThread::msleep(20);
    splash->setStatus(QStringLiteral("连接成功，正在登录 ....."));
    splash.reset();

    // The start-up benchmark stops the clock once the login window shows.
    if (qEnvironmentVariableIsSet("PAYROLL_EXIT_AT_LOGIN")) {
        // The zero-delay timer fires inside the login dialog's own exec loop, while the dialog is
        // visible; std::_Exit then ends the process without running destructors.
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *login = qobject_cast<TfrmOperLogin *>(w); login && login->isVisible()) {
                    std::fputs("login-shown\n", stdout);
                    std::fflush(stdout);
                    std::_Exit(0);
                }
            }
        });
    }

    if (ShowLogin(dm, &mainWindow, 0) != TfrmOperLogin::LoggedIn)
        return 0;
    mainWindow.show();
    return app.exec();
}
