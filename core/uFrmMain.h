#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;
class TdmData;

// The main window: every function as an action reachable from the menu,
// the tab pages and, for some, the toolbar; the clock, the status bar, the
// scheduled backup and the exit question.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // Opens the screen of an action. Feature libraries register theirs at
    // start-up; an action without one says it is not available yet.
    using ScreenOpener = std::function<void(TdmData &, TFrmMain &)>;
    static void RegisterScreen(const QString &code, ScreenOpener opener);

    explicit TFrmMain(TdmData &dm, QWidget *parent = nullptr);
    ~TFrmMain() override;

    QAction *action(const QString &code) const { return m_actions.value(code); }
    QMenu *menu(const QString &caption) const { return m_menus.value(caption); }
    QString statusText(int panel) const; // 1 ... 5
    QString pageCaption(int index) const;
    int pageCount() const;
    void showPage(int index);

    void SetActionVisible(const QString &code, bool visible);
    // A permission menu is visible when any of its actions is.
    void UpdateMenuVisibility();
    void ShowOperator(const QString &name, const QDateTime &now);

    // The first showing: caption, backup schedule, automatic backup.
    void FormShow(const QDate &today = QDate::currentDate());
    void RunAction(const QString &code);
    void Relogin();
    void Compact();
    // Closes without the exit question (action 401, program end).
    void CloseWithoutQuestion();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildTopStrip();
    void buildPages();
    void buildStatusBar();
    void tick();
    void runAuxiliary(const QStringList &candidates);
    void openHelp();
    void showAbout();

    TdmData &m_dm;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QMultiHash<QString, QToolButton *> m_pageButtons; // by action code
    QLabel *m_clock = nullptr;
    QLabel *m_status[5] = {};
    QListWidget *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTimer *m_timer = nullptr;
    bool m_shown = false;
    bool m_skipQuestion = false;
};
