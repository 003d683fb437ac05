#pragma once

#include <QString>

// Values the whole program shares after start-up. Held by the data module
// rather than as globals so that each test gets a fresh set.
struct AppGlobals
{
    static inline const QString ProgramTitle = QStringLiteral("禾朗工资管理软件 ");
    static inline const QString ProgramVersion = QStringLiteral("v3.18(网络版)");
    static inline const QString ApplicationTitle = QStringLiteral("禾朗工资管理软件(网络版)");

    QString databaseName;   // the Database value read at start-up
    QString curOperName;    // trimmed name of the operator who logged in last
    int backupSchedule = 0; // ibak: 0 none, 1 every start, 2 Mondays, 3 first of month
    bool connected = false;
};
