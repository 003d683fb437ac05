#pragma once

#include "core/AppPaths.h"
#include "core/Connection.h"
#include "core/DataDm.h"
#include "schema/SchemaInstaller.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <memory>

// A fresh database for one test, on the back end the environment chooses:
// SQLite by default, PostgreSQL when PAYROLL_TEST_BACKEND=postgres (server
// PAYROLL_TEST_PGSERVER "host:port", superuser PAYROLL_TEST_PGUSER with
// PAYROLL_TEST_PGPASSWORD). Config.ini and the data folder live in a
// temporary folder.
class TestDb
{
public:
    TestDb();
    ~TestDb();

    static bool usePostgres();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }
    const AppPaths &paths() const { return m_paths; }
    const ConnectionSettings &settings() const { return m_settings; }
    Schema::AdminLogin admin() const;

    // Writes section DBconn of Config.ini for this database.
    bool writeConfig();
    // A data module connected to this database.
    std::unique_ptr<TdmData> open(ScriptedPrompter &prompter);

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;
    ConnectionSettings m_settings;
    bool m_ok = false;
    QString m_error;
};

// Skips the test unless the database could be made.
#define REQUIRE_DB(db) \
    do { \
        if (!(db).ok()) \
            QFAIL(qPrintable(QStringLiteral("no test database: ") + (db).error())); \
    } while (0)
