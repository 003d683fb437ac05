/*
 * Builds the main window from the action table: each action becomes a QAction keyed by its code,
 * and the menus, tab-page buttons and toolbar buttons reuse or trigger those same objects.
 * Triggering an action goes through RunAction, which prefers a screen opener registered under the
 * code and otherwise handles a few built-in codes. The login window hides actions through
 * SetActionVisible, which also hides their page buttons, and then calls UpdateMenuVisibility. A
 * one-second timer drives the clock and the date-time status panel, the first show runs the
 * scheduled backup, and closing asks for confirmation unless told to skip it.
 */
#include "core/uFrmMain.h"

#include "core/Actions.h"
#include "core/DataDm.h"
#include "core/Icons.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "core/uFrmOperLogin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The table is created on first use, so screens registered from other files' static initialisers
// find it already built, whatever order the files are initialised in.
QHash<QString, TFrmMain::ScreenOpener> &screenRegistry()
{
    static QHash<QString, TFrmMain::ScreenOpener> registry;
    return registry;
}

// Reads the key from the Vendor section of the configuration; an empty result disables the website
// item and leaves out the matching About and status-bar text.
QString vendorValue(TdmData &dm, const char *key)
{
    return dm.config().value(QStringLiteral("Vendor"), QString::fromLatin1(key));
}

} // namespace

// A second registration under the same code replaces the first. Because RunAction looks here
// first, an opener registered for 401 or 406 also replaces their built-in handling.
void TFrmMain::RegisterScreen(const QString &code, ScreenOpener opener)
{
    screenRegistry().insert(code, std::move(opener));
}

// The build steps depend on their order: actions come first, since menus, toolbar and pages look
// them up by code. The central widget gets its vertical layout before buildTopStrip and buildPages
// append to it, so the strip sits above the pages.
TFrmMain::TFrmMain(TdmData &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    setWindowTitle(AppGlobals::ProgramTitle + QLatin1Char(' ') + AppGlobals::ProgramVersion);
    setWindowIcon(Icons::tile(QStringLiteral("禾"), QColor(0x1e, 0x6f, 0xc8), 32));
    buildActions();
    buildMenus();
    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    setCentralWidget(central);
    buildTopStrip();
    buildPages();
    buildStatusBar();
    PlaceForm(this, 2);
    RegisterReportFunctions();

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFrmMain::tick);
    m_timer->start();
    // Called once by hand so the clock and date panel are filled at once rather than after the
    // first one-second interval.
    tick();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::buildActions()
{
    // Each action's icon colour comes from the first digit of its code, its area group. The code
    // is copied into the lambda so the slot runs RunAction for that code.
    for (const ActionInfo &a : MainActions()) {
        auto *act = new QAction(Icons::tile(a.glyph, Icons::areaColour(a.code[0])),
                                a.caption, this);
        act->setObjectName(QStringLiteral("Action") + a.code);
        const QString code = a.code;
        connect(act, &QAction::triggered, this, [this, code] { RunAction(code); });
        m_actions.insert(a.code, act);
    }
}

void TFrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    // An empty code in the list becomes a separator. Each menu is stored by caption, which
    // UpdateMenuVisibility later matches against the permission menu captions.
    auto addMenu = [&](const QString &caption, const QStringList &codes) {
        QMenu *m = bar->addMenu(caption);
        m_menus.insert(caption, m);
        for (const QString &c : codes) {
            if (c.isEmpty())
                m->addSeparator();
            else
                m->addAction(m_actions.value(c));
        }
        return m;
    };
    QMenu *sys = addMenu(QStringLiteral("系统管理"), {QStringLiteral("101"), QStringLiteral("102"),
                                                      QStringLiteral("103"), QString()});
    // Exit goes through close(), so the exit question in closeEvent still applies.
    sys->addAction(QStringLiteral("退出系统"), this, &QWidget::close);
    addMenu(QStringLiteral("基本资料"), {QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203")});
    addMenu(QStringLiteral("日常管理"), {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303"),
                                        QString(), QStringLiteral("304"), QStringLiteral("305")});
    addMenu(QStringLiteral("报表中心"),
            {QStringLiteral("501"), QStringLiteral("502"), QStringLiteral("503"), QStringLiteral("504"),
             QString(), QStringLiteral("505"), QStringLiteral("506"), QStringLiteral("507"),
             QStringLiteral("508"), QStringLiteral("509"), QStringLiteral("510")});
    addMenu(QStringLiteral("数据维护"), {QStringLiteral("406"), QStringLiteral("402"), QStringLiteral("403"),
                                        QStringLiteral("401"), QString(), QStringLiteral("404"),
                                        QStringLiteral("405")});

    QMenu *aux = bar->addMenu(QStringLiteral("辅助功能"));
    m_menus.insert(QStringLiteral("辅助功能"), aux);
    const QStringList calculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                     QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"),
                                     QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
    const QStringList editors = {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                                 QStringLiteral("kate"), QStringLiteral("kwrite"),
                                 QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                 QStringLiteral("xed"), QStringLiteral("featherpad"),
                                 QStringLiteral("leafpad")};
    // True when any candidate is found on the executable search path. The check runs only while
    // the window is built, so the item's enabled state does not change afterwards.
    auto installed = [](const QStringList &names) {
        for (const QString &n : names) {
            if (!QStandardPaths::findExecutable(n).isEmpty())
                return true;
        }
        return false;
    };
    // Each list is copied into its slot; runAuxiliary later starts the first name it finds, in
    // list order.
    QAction *calc = aux->addAction(QStringLiteral("计算器"), this, [this, calculators] { runAuxiliary(calculators); });
    calc->setEnabled(installed(calculators));
    QAction *notes = aux->addAction(QStringLiteral("笔记本"), this, [this, editors] { runAuxiliary(editors); });
    notes->setEnabled(installed(editors));
    aux->addSeparator();
    aux->addAction(QStringLiteral("帮助文件"), this, &TFrmMain::openHelp);
    aux->addAction(QStringLiteral("关于我们"), this, &TFrmMain::showAbout);
    QAction *site = aux->addAction(QStringLiteral("访问我们的网站"), this, [this] {
        m_dm.prompter().openWithDefaultProgram(vendorValue(m_dm, "Homepage"));
    });
    site->setEnabled(!vendorValue(m_dm, "Homepage").isEmpty());
}

void TFrmMain::buildTopStrip()
{
    auto *strip = new QWidget(this);
    strip->setFixedHeight(56);
    strip->setObjectName(QStringLiteral("topStrip"));
    strip->setStyleSheet(QStringLiteral(
        "#topStrip { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f4f7fb, stop:1 #1e6fc8); }"));
    auto *h = new QHBoxLayout(strip);
    h->setContentsMargins(4, 0, 12, 0);
    auto *tb = new QToolBar(strip);
    tb->setIconSize(QSize(32, 32));
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"
                                     "QToolButton { min-width: 51px; max-width: 51px; min-height: 48px; }"));
    const QColor tool(0x45, 0x5a, 0x78);
    QAction *relogin = tb->addAction(Icons::tile(QStringLiteral("登"), tool), QStringLiteral("重新登录"));
    connect(relogin, &QAction::triggered, this, &TFrmMain::Relogin);
    tb->addSeparator();
    QAction *printSetup = tb->addAction(Icons::tile(QStringLiteral("印"), tool), QStringLiteral("打印设置"));
    connect(printSetup, &QAction::triggered, this, [this] {
        QPrinter printer;
        QPageSetupDialog dlg(&printer, this);
        dlg.exec();
    });
    QAction *compact = tb->addAction(Icons::tile(QStringLiteral("压"), tool), QStringLiteral("压缩数据"));
    // The toolbar buttons forward to existing actions rather than repeat their work, so compacting
    // runs through RunAction for 406, including any opener registered for it.
    connect(compact, &QAction::triggered, m_actions.value(QStringLiteral("406")), &QAction::trigger);
    QAction *backup = tb->addAction(Icons::tile(QStringLiteral("备"), tool), QStringLiteral("备份恢复"));
    QAction *a402 = m_actions.value(QStringLiteral("402"));
    connect(backup, &QAction::triggered, a402, &QAction::trigger);
    // Keeps the backup button's visibility in step with action 402. When SetActionVisible hides
    // 402 for an operator without that right, the toolbar copy disappears too.
    connect(a402, &QAction::visibleChanged, backup, [backup, a402] { backup->setVisible(a402->isVisible()); });
    tb->addSeparator();
    QAction *quit = tb->addAction(Icons::tile(QStringLiteral("退"), tool), QStringLiteral("退出"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    h->addWidget(tb);
    h->addStretch();
    m_clock = new QLabel(strip);
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setMinimumWidth(160);
    m_clock->setStyleSheet(QStringLiteral("color: white; font-size: 26px; font-weight: bold;"));
    h->addWidget(m_clock);
    centralWidget()->layout()->addWidget(strip);
}

void TFrmMain::buildPages()
{
    auto *body = new QWidget(this);
    auto *h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // addPage adds m_tabs rows and m_pages widgets in pairs, so a row index is also the page index
    // used by the currentRowChanged connection below.
    m_tabs = new QListWidget(body);
    m_tabs->setFixedWidth(132);
    m_tabs->setIconSize(QSize(48, 48));
    m_tabs->setStyleSheet(QStringLiteral(
        "QListWidget { background: #dfe8f3; border: none; border-right: 1px solid #b8c6d8; show-decoration-selected: 1; }"
        "QListWidget::item { height: 60px; padding-left: 4px; color: #1a2a40; border-left: 4px solid transparent; }"
        "QListWidget::item:selected { background: #ffffff; color: #0b4a94; font-weight: bold;"
        "  border-left: 4px solid #1e6fc8; }"));
    m_pages = new QStackedWidget(body);
    m_pages->setStyleSheet(QStringLiteral("QStackedWidget { background: #ffffff; }"));
    h->addWidget(m_tabs);
    h->addWidget(m_pages, 1);

    // Page buttons share their action through setDefaultAction, so text, icon, enabling and
    // triggering all come from the QAction. Each button is also recorded under its code so
    // SetActionVisible can hide it.
    auto bigButton = [this](QWidget *parent, const QString &code) {
        auto *b = new QToolButton(parent);
        b->setDefaultAction(m_actions.value(code));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(40, 40));
        // Long captions ("员工资料导入(Excel)") widen their button rather than lose text.
        b->setFixedSize(qMax(99, b->fontMetrics().horizontalAdvance(b->text()) + 16), 80);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        m_pageButtons.insert(code, b);
        return b;
    };
    auto textButton = [this](QWidget *parent, const QString &code) {
        auto *b = new QToolButton(parent);
        b->setDefaultAction(m_actions.value(code));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(188, 32);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        m_pageButtons.insert(code, b);
        return b;
    };
    auto addPage = [this](const QString &caption, QChar group, QWidget *page) {
        // The tab icon is the caption's first character on the colour of the given area group.
        auto *item = new QListWidgetItem(Icons::tile(caption.left(1), Icons::areaColour(group)), caption);
        m_tabs->addItem(item);
        m_pages->addWidget(page);
    };
    // Grid rows take their codes in order. The stretch in the row after the last and in column 4
    // (pages use at most columns 0 to 3) keeps the buttons packed in the top-left corner.
    auto gridPage = [&](const QList<QStringList> &rows) {
        auto *page = new QWidget;
        auto *g = new QGridLayout(page);
        g->setContentsMargins(30, 30, 30, 30);
        g->setHorizontalSpacing(18);
        g->setVerticalSpacing(18);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c)
                g->addWidget(bigButton(page, rows[r][c]), r, c);
        }
        g->setRowStretch(rows.size(), 1);
        g->setColumnStretch(4, 1);
        return page;
    };

    addPage(QStringLiteral("日常管理"), QLatin1Char('3'),
            gridPage({{QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303"), QStringLiteral("304")},
                      {QStringLiteral("305")}}));

    auto *reports = new QWidget;
    auto *rg = new QGridLayout(reports);
    rg->setContentsMargins(30, 20, 30, 20);
    rg->setHorizontalSpacing(24);
    int row = 0;
    // heading spans both button columns and advances row. pair fills columns 0 and 1 of the
    // current row and then advances it, so headings and pairs stack in call order.
    auto heading = [&](const QString &text) {
        auto *l = new QLabel(text, reports);
        l->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 14px;"));
        rg->addWidget(l, row++, 0, 1, 2);
    };
    auto pair = [&](const char *left, const char *right) {
        rg->addWidget(textButton(reports, QString::fromLatin1(left)), row, 0);
        rg->addWidget(textButton(reports, QString::fromLatin1(right)), row++, 1);
    };
    heading(QStringLiteral("生产计件报表"));
    pair("501", "502");
    heading(QStringLiteral("工资核算报表"));
    pair("503", "504");
    heading(QStringLiteral("员工及部门工资汇总统计"));
    pair("505", "506");
    pair("507", "508");
    pair("509", "510");
    // Stretching the row after the last one and column 2 pins the report buttons to the top-left.
    rg->setRowStretch(row, 1);
    rg->setColumnStretch(2, 1);
    addPage(QStringLiteral("报表中心"), QLatin1Char('5'), reports);

    addPage(QStringLiteral("基本资料"), QLatin1Char('2'),
            gridPage({{QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203")}}));
    addPage(QStringLiteral("系统管理"), QLatin1Char('1'),
            gridPage({{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")}}));
    addPage(QStringLiteral("数据维护"), QLatin1Char('4'),
            gridPage({{QStringLiteral("401"), QStringLiteral("402"), QStringLiteral("403"), QStringLiteral("406")},
                      {QStringLiteral("404"), QStringLiteral("405")}}));

    // Selecting row 0 after the connection is made also shows the first page, the daily-work page.
    connect(m_tabs, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_tabs->setCurrentRow(0);
    centralWidget()->layout()->addWidget(body);
}

void TFrmMain::buildStatusBar()
{
    // There are five panels. Panels 0 and 2 are fixed captions, 1 and 3 are filled by ShowOperator
    // and tick, and panel 4, with width 0, gets stretch factor 1 and right alignment for the title
    // and vendor phone.
    const int widths[5] = {60, 80, 100, 140, 0};
    const QString fixed[5] = {QStringLiteral(" 当前用户"), QString(), QStringLiteral(" 当前日期时间"), QString(),
                              AppGlobals::ApplicationTitle + vendorValue(m_dm, "Phone")};
    for (int i = 0; i < 5; ++i) {
        m_status[i] = new QLabel(fixed[i], this);
        if (widths[i] > 0) {
            m_status[i]->setMinimumWidth(widths[i]);
            statusBar()->addWidget(m_status[i]);
        } else {
            m_status[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            statusBar()->addWidget(m_status[i], 1);
        }
    }
}

QString TFrmMain::statusText(int panel) const
{
    // panel is 1-based, so statusText(2) returns the operator name from m_status[1]; any value
    // outside 1 to 5 gives an empty string.
    return panel >= 1 && panel <= 5 ? m_status[panel - 1]->text() : QString();
}

QString TFrmMain::pageCaption(int index) const
{
    QListWidgetItem *item = m_tabs->item(index);
    // An index outside the tab list yields no item and so an empty caption.
    return item ? item->text() : QString();
}

int TFrmMain::pageCount() const
{
    return m_tabs->count();
}

void TFrmMain::showPage(int index)
{
    m_tabs->setCurrentRow(index);
}

void TFrmMain::SetActionVisible(const QString &code, bool visible)
{
    // An unknown code finds neither an action nor buttons, so the call does nothing.
    if (QAction *a = m_actions.value(code))
        a->setVisible(visible);
    // Page buttons follow their action.
    for (QToolButton *b : m_pageButtons.values(code))
        b->setVisible(visible);
}

void TFrmMain::UpdateMenuVisibility()
{
    // A menu is shown when at least one permission-requiring action whose code starts with the
    // menu's group digit is visible. Actions without needsPermission never count, so this must run
    // after SetActionVisible has applied the operator's rights.
    for (const MenuInfo &m : PermissionMenus()) {
        bool any = false;
        for (const ActionInfo &a : MainActions()) {
            if (a.needsPermission && a.code[0] == m.group && m_actions.value(a.code)->isVisible())
                any = true;
        }
        if (QMenu *menu = m_menus.value(m.caption))
            menu->menuAction()->setVisible(any);
    }
}

void TFrmMain::ShowOperator(const QString &name, const QDateTime &now)
{
    // tick overwrites the date-time panel set here within a second.
    m_status[1]->setText(QLatin1Char(' ') + name);
    m_status[3]->setText(QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TFrmMain::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_clock->setText(now.toString(QStringLiteral("hh:mm:ss")));
    m_status[3]->setText(QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown is set inside FormShow, so restoring the window after minimising does not rerun the
    // backup check.
    if (!m_shown)
        FormShow();
}

void TFrmMain::FormShow(const QDate &today)
{
    m_shown = true;
    setWindowTitle(AppGlobals::ProgramTitle + AppGlobals::ProgramVersion);
    const int schedule = m_dm.config().intValue(QStringLiteral("config"), QStringLiteral("ibak"), 0);
    m_dm.globals().backupSchedule = schedule;
    // ibak, default 0, selects the schedule: 1 backs up on every first show, 2 only on Mondays,
    // and 3 only on day 1 of a month. 0 or any other value never backs up; for example, schedule 3
    // on the 15th does nothing.
    const bool due = schedule == 1 || (schedule == 2 && today.dayOfWeek() == Qt::Monday)
        || (schedule == 3 && today.day() == 1);
    if (due)
        m_dm.BackupDatabase(today);
}

void TFrmMain::RunAction(const QString &code)
{
    // A registered opener wins. Otherwise 401 and 406 are handled here, and every other code
    // reports that the function is not available yet.
    const auto it = screenRegistry().constFind(code);
    if (it != screenRegistry().constEnd()) {
        (*it)(m_dm, *this);
        return;
    }
    if (code == QLatin1String("401")) {
        // Starts the dbconn program next to this executable, then closes without the exit
        // question.
        m_dm.prompter().startProgram(m_dm.paths().siblingProgram(QStringLiteral("dbconn")));
        CloseWithoutQuestion();
        return;
    }
    if (code == QLatin1String("406")) {
        Compact();
        return;
    }
    const ActionInfo *a = FindAction(code);
    m_dm.ShowMsg(QStringLiteral("“%1”功能尚未提供，敬请期待。").arg(a ? a->caption : code), MsgInfo);
}

void TFrmMain::Relogin()
{
    ShowLogin(m_dm, this, 1);
}

void TFrmMain::Compact()
{
    QSqlQuery q(m_dm.db());
    // The wait cursor is restored before the result message, so the message box does not appear
    // under a busy cursor. Override cursors stack, so each set must be paired with a restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = q.exec(QStringLiteral("VACUUM"));
    QGuiApplication::restoreOverrideCursor();
    if (ok)
        m_dm.ShowMsg(QStringLiteral("数据压缩成功！"), MsgInfo);
    else
        m_dm.ShowMsg(QStringLiteral("数据压缩失败！"), MsgError);
}

void TFrmMain::CloseWithoutQuestion()
{
    // closeEvent reads this flag to bypass the exit question.
    m_skipQuestion = true;
    close();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // Only an MsgOk answer closes the window, and the clock timer is stopped so tick no longer
    // runs during shutdown. Any other answer ignores the event and the window stays open.
    if (m_skipQuestion
        || m_dm.ShowMsg(QStringLiteral("真的要退出“") + AppGlobals::ProgramTitle + QStringLiteral("”软件吗？"),
                        MsgQuestion)
            == MsgOk) {
        m_timer->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void TFrmMain::runAuxiliary(const QStringList &candidates)
{
    // Starts the first candidate found on the search path; if none is found, nothing happens.
    for (const QString &n : candidates) {
        const QString path = QStandardPaths::findExecutable(n);
        if (!path.isEmpty()) {
            m_dm.prompter().startProgram(path);
            return;
        }
    }
}

void TFrmMain::openHelp()
{
    const QString help = m_dm.paths().helpFile();
    // Without a configured help file, the relative name help.html is opened.
    m_dm.prompter().openWithDefaultProgram(help.isEmpty() ? QStringLiteral("help.html") : help);
}

void TFrmMain::showAbout()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("关于我们"));
    dlg.setFixedSize(398, 280);
    auto *v = new QVBoxLayout(&dlg);
    auto *pic = new QLabel(&dlg);
    // The image is scaled to cover 380 by 110 while keeping its aspect ratio, then cropped from
    // the top-left corner to exactly that size.
    pic->setPixmap(Icons::splash().scaled(380, 110, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                       .copy(0, 0, 380, 110));
    v->addWidget(pic);
    auto *title = new QLabel(AppGlobals::ProgramTitle + AppGlobals::ProgramVersion, &dlg);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    v->addWidget(title);
    const QString site = vendorValue(m_dm, "Homepage");
    const QString mail = vendorValue(m_dm, "Email");
    if (!site.isEmpty() || !mail.isEmpty()) {
        auto *links = new QLabel(&dlg);
        // Both values are HTML-escaped before going into the link markup. The line appears when at
        // least one of them is set.
        links->setText(QStringLiteral("<a href=\"%1\">%1</a>　<a href=\"mailto:%2?subject\">%2</a>")
                           .arg(site.toHtmlEscaped(), mail.toHtmlEscaped()));
        links->setOpenExternalLinks(true);
        v->addWidget(links);
    }
    v->addWidget(new QLabel(QStringLiteral("计件工资管理：员工、产品工序、日常计件、月度工资、零币发放与报表。"), &dlg));
    if (!vendorValue(m_dm, "Phone").isEmpty())
        v->addWidget(new QLabel(vendorValue(m_dm, "Phone"), &dlg));
    v->addStretch();
    auto *box = new QDialogButtonBox(&dlg);
    box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    v->addWidget(box);
    dlg.exec();
}
