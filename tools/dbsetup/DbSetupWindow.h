#pragma once

#include "core/AppPaths.h"
#include "core/Connection.h"
#include "schema/SchemaInstaller.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

struct SetupRequest
{
    ConnectionSettings settings;
    Schema::AdminLogin admin;
    bool demo = false;
    bool replace = false;
};

// Creates the database, fills the demonstration data when asked and writes
// section DBconn of Config.ini. `report` says what happened in one line.
bool CreateAndConfigure(const SetupRequest &request, const AppPaths &paths, QString *report);
// Reads Config.ini, connects (and brings the database up to date when
// asked) and says how it went in one line.
bool CheckConfigured(const AppPaths &paths, QString *report, bool upgradeToo = false);

// The same two things in a small window.
class DbSetupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DbSetupWindow(const AppPaths &paths);

private:
    void create();
    void check();
    void serverChanged();

    AppPaths m_paths;
    QComboBox *m_server;
    QLineEdit *m_database;
    QLineEdit *m_password;
    QLineEdit *m_adminUser;
    QLineEdit *m_adminPassword;
    QCheckBox *m_demo;
    QCheckBox *m_replace;
    QLabel *m_result;
};
