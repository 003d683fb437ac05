/*
 * Builds a throwaway database for one test. The constructor picks SQLite or PostgreSQL from the
 * environment, fills the connection settings and creates the schema through
 * Schema::createDatabase, recording success and any error for ok() and error(). writeConfig and
 * open reuse the same settings and paths. The destructor drops a PostgreSQL database that was
 * created, while SQLite data goes away with the temporary folder.
 */
#include "tests/support/TestDb.h"

#include "core/IniFile.h"

#include <QAtomicInt>
#include <QCoreApplication>

namespace {
// Shared by every TestDb in the process. Together with the process id it keeps PostgreSQL database
// names apart: pid 4242 gives payroll_test_4242_0, then payroll_test_4242_1.
QAtomicInt g_counter;
}

bool TestDb::usePostgres()
{
    return qEnvironmentVariable("PAYROLL_TEST_BACKEND") == QLatin1String("postgres");
}

Schema::AdminLogin TestDb::admin() const
{
    Schema::AdminLogin a;
    a.user = qEnvironmentVariable("PAYROLL_TEST_PGUSER", QStringLiteral("postgres"));
    a.password = qEnvironmentVariable("PAYROLL_TEST_PGPASSWORD");
    return a;
}

// m_paths is built from m_dir's path in the initialiser list, which works because m_dir is
// declared before m_paths in the class.
TestDb::TestDb()
    : m_paths(AppPaths::inFolder(m_dir.path()))
{
    if (usePostgres()) {
        m_settings.server = qEnvironmentVariable("PAYROLL_TEST_PGSERVER", QStringLiteral("127.0.0.1:5432"));
        m_settings.database = QStringLiteral("payroll_test_%1_%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(g_counter.fetchAndAddRelaxed(1));
        m_settings.password = QStringLiteral("sa-Test-密码1");
    } else {
        // On SQLite the name is fixed. Separation between tests comes from each instance's own
        // temporary folder in m_paths.
        m_settings.server = QStringLiteral("(Local)");
        m_settings.database = QStringLiteral("payroll_test");
        m_settings.password = QString();
    }
    // The result lands in m_ok and m_error, which REQUIRE_DB reads through ok() and error().
    m_ok = Schema::createDatabase(m_settings, m_paths, admin(), true, &m_error);
}

TestDb::~TestDb()
{
    // Only a PostgreSQL database that was actually created is dropped, and a failure to drop it is
    // not reported.
    if (usePostgres() && m_ok)
        Schema::dropPostgresDatabase(m_settings, admin(), nullptr);
}

bool TestDb::writeConfig()
{
    IniFile config(m_paths.configFile());
    // Existing contents of Config.ini are loaded before the connection section is written into
    // them.
    config.load();
    return WriteConnectionSettings(config, m_settings);
}

std::unique_ptr<TdmData> TestDb::open(ScriptedPrompter &prompter)
{
    auto dm = std::make_unique<TdmData>(prompter, m_paths);
    // On failure the reason is left in m_error and the caller gets null.
    if (!dm->OpenDirect(m_settings, &m_error))
        return nullptr;
    dm->config().load();
    return dm;
}
