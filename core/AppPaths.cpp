/*
 * Works out the program, report, config and data folders, and builds file paths from them. detect
 * takes config and data from PAYROLL_HOME, else the program folder when it is writable, else the
 * per-user locations, and creates both. inFolder puts config and data in one given folder without
 * creating it. The report folder and help file are looked up beside the program first, then under
 * ../share/payroll.
 */
#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool folderWritable(const QString &dir)
{
    QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

QString findReportDir(const QString &programDir)
{
    const QStringList candidates = {
        programDir + QStringLiteral("/Qr"),
        programDir + QStringLiteral("/../share/payroll/Qr"),
    };
    for (const QString &c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    // When neither folder exists, the one beside the program is returned anyway, so callers always
    // get a path.
    return QDir::cleanPath(candidates.first());
}

} // namespace

AppPaths AppPaths::detect()
{
    AppPaths p;
    p.m_programDir = QCoreApplication::applicationDirPath();
    p.m_reportDir = findReportDir(p.m_programDir);
    const QString home = qEnvironmentVariable("PAYROLL_HOME");
    if (!home.isEmpty()) {
        // The path is only cleaned, not checked for writability. The mkpath calls below create it
        // when it is missing.
        p.m_configDir = p.m_dataDir = QDir::cleanPath(home);
    } else if (folderWritable(p.m_programDir)) {
        p.m_configDir = p.m_dataDir = p.m_programDir;
    } else {
        // Qt builds these locations from the organization and application names, so those must be
        // set before detect.
        p.m_configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        p.m_dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    // mkpath succeeds on an existing folder, and its result is not checked.
    QDir().mkpath(p.m_configDir);
    QDir().mkpath(p.m_dataDir);
    return p;
}

AppPaths AppPaths::inFolder(const QString &folder)
{
    AppPaths p;
    p.m_configDir = p.m_dataDir = QDir::cleanPath(folder);
    p.m_programDir = QCoreApplication::applicationDirPath();
    p.m_reportDir = findReportDir(p.m_programDir);
    return p;
}

QString AppPaths::configFile() const
{
    return m_configDir + QStringLiteral("/Config.ini");
}

QString AppPaths::imagesDir() const
{
    return m_dataDir + QStringLiteral("/images");
}

QString AppPaths::helpFile() const
{
    for (const QString &c : {m_programDir + QStringLiteral("/help.html"),
                             m_programDir + QStringLiteral("/../share/payroll/help.html")}) {
        if (QFileInfo::exists(c))
            return QDir::cleanPath(c);
    }
    return {};
}

QString AppPaths::sqliteFile(const QString &databaseName) const
{
    // The name comes from Config.ini: only a plain file name may reach the
    // file system, never a path.
    static const QRegularExpression plain(QStringLiteral("^[\\w\\-. ]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QString name = databaseName.trimmed();
    // Only letters, digits, underscore, hyphen, dot and space are allowed, so no slash gets
    // through, and a leading dot (".", "..", ".x") is refused. For example, "bench" gives
    // <data>/bench.db.
    if (!plain.match(name).hasMatch() || name.startsWith(QLatin1Char('.')))
        return {};
    return m_dataDir + QLatin1Char('/') + name + QStringLiteral(".db");
}

QString AppPaths::siblingProgram(const QString &name) const
{
    const QString local = m_programDir + QLatin1Char('/') + name;
    if (QFileInfo(local).isExecutable())
        return local;
    // When no executable sits beside this program, the bare name is returned.
    return name; // on PATH, as an installed program
}
