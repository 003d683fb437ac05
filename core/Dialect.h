#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

struct ConnectionSettings;

// What differs between the embedded and the shared back end.
class Dialect
{
public:
    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> forSettings(const ConnectionSettings &settings);

    virtual bool isPostgres() const = 0;
    // Creates the connection-private scratch table if this connection has
    // not got it yet. Names come from the program's own list.
    bool ensureScratchTable(QSqlDatabase db, const QString &name) const;
    // A consistent copy of the whole database into the file.
    virtual bool backup(QSqlDatabase db, const ConnectionSettings &settings,
                        const QString &file, QString *error) const = 0;
    // Escapes % _ and the escape character itself for "LIKE ... ESCAPE '\'".
    static QString escapeLike(const QString &text);

protected:
    virtual QString textType() const = 0;
    virtual QString moneyType() const = 0;
    virtual QString floatType() const = 0;
};

class SqliteDialect : public Dialect
{
public:
    bool isPostgres() const override { return false; }
    bool backup(QSqlDatabase db, const ConnectionSettings &settings, const QString &file,
                QString *error) const override;

protected:
    QString textType() const override { return QStringLiteral("TEXT COLLATE NOCASE"); }
    QString moneyType() const override { return QStringLiteral("REAL"); }
    QString floatType() const override { return QStringLiteral("REAL"); }
};

class PostgresDialect : public Dialect
{
public:
    bool isPostgres() const override { return true; }
    bool backup(QSqlDatabase db, const ConnectionSettings &settings, const QString &file,
                QString *error) const override;

protected:
    QString textType() const override { return QStringLiteral("citext"); }
    QString moneyType() const override { return QStringLiteral("numeric(19,4)"); }
    QString floatType() const override { return QStringLiteral("double precision"); }
};
