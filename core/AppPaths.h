#pragma once

#include <QString>

// Where the program keeps its files. A portable installation (a writable
// program folder, e.g. the build tree) keeps Config.ini, the embedded
// database and images/ beside the programs; an installed one uses the
// per-user XDG folders; PAYROLL_HOME overrides both.
class AppPaths
{
public:
    // Works out the folders for the running program.
    static AppPaths detect();
    // Everything in one folder (tests, PAYROLL_HOME).
    static AppPaths inFolder(const QString &folder);

    QString configFile() const;              // .../Config.ini
    QString dataDir() const { return m_dataDir; }
    QString imagesDir() const;               // created on demand by the callers
    QString reportDir() const { return m_reportDir; }
    QString programDir() const { return m_programDir; }
    QString helpFile() const;
    // The embedded database file for a database name; empty when the name
    // could lead outside the data folder.
    QString sqliteFile(const QString &databaseName) const;
    // A sibling program (dbsetup, dbconn) of this installation.
    QString siblingProgram(const QString &name) const;

private:
    QString m_configDir;
    QString m_dataDir;
    QString m_reportDir;
    QString m_programDir;
};
