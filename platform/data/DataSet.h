#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>

namespace platform {

enum class FieldType { Text, Integer, Float, Money, Flag, Date };

// A result set held in memory with a cursor: the stand-in for the query
// components the screens are written against. Rows are loaded once; sorting
// permutes an index over them. Changes are written back to one base table
// by F_ID, at once or, in batch mode, when applied.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum State { Browse, Editing, Inserting };

    explicit DataSet(QSqlDatabase db, QObject *parent = nullptr);

    void setDatabase(QSqlDatabase db) { m_db = db; }
    QSqlDatabase database() const { return m_db; }
    // The table Post writes to (a data set over the view ShengChanRec
    // writes to wg_ShengChanRec).
    void setBaseTable(const QString &table);
    QString baseTable() const { return m_baseTable; }
    // The type a field is treated as; by default derived from the values.
    void setFieldType(const QString &field, FieldType type);

    bool open(const QString &sql, const QVariantMap &params = {}, QString *error = nullptr);
    // Runs the current statement again; keeps the current row (by F_ID, else
    // by position) when asked.
    bool reopen(bool keepPosition = true, QString *error = nullptr);
    void close();
    bool isOpen() const { return m_open; }
    // Adds the record with this F_ID at the end when the current statement
    // selects it, without reloading the others (a list growing by one saved
    // record at a time). False when the statement does not select it.
    bool appendRecord(qint64 id, QString *error = nullptr);
    QString statement() const { return m_sql; }
    QVariantMap parameters() const { return m_params; }

    int rowCount() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.isEmpty(); }
    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int column) const { return m_fields.value(column); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const; // ignores letter case; -1 if none
    FieldType fieldType(int column) const;

    // Cursor. The flags follow the list-screen rules: at-beginning on open,
    // First and a step back from the first row; at-end on an empty list,
    // Last and a step forward from the last row; reaching another row
    // clears both.
    int recNo() const { return m_current; }
    void setRecNo(int row);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void First();
    void Prior();
    void Next();
    void Last();
    bool Locate(const QString &field, const QVariant &value);

    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    QString text(const QString &field) const;
    double number(const QString &field) const;
    bool flag(const QString &field) const; // NULL reads as false
    qint64 id() const;

    // Editing the current row.
    State state() const { return m_state; }
    void Edit();
    void Append();
    void setValue(const QString &field, const QVariant &value);
    void setValue(int row, int column, const QVariant &value); // grid editing: edits then posts
    // Changes a loaded value that the database already holds (written by
    // the caller); nothing is marked for writing.
    void setLoadedValue(int row, int column, const QVariant &value);
    bool Post(QString *error = nullptr);
    void Cancel();
    bool Delete(QString *error = nullptr);

    // Batch mode: posted changes stay in memory until applied in one
    // transaction or discarded.
    void setBatchMode(bool on) { m_batch = on; }
    bool batchMode() const { return m_batch; }
    bool hasPendingUpdates() const;
    bool applyUpdates(QString *error = nullptr);
    void cancelUpdates();

    // Called after a field's value changed through setValue.
    using FieldChange = std::function<void(DataSet &, const QString &field)>;
    void onFieldChange(const QString &field, FieldChange handler);

    // Sorts the loaded rows; the current row stays the same record.
    void sort(int column, bool ascending);
    void sort(const QString &field, bool ascending);

signals:
    void reset();                 // opened, reopened, sorted, closed
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    // Writing the row being left failed; the cursor stays on it.
    void postFailed(const QString &error);

private:
    enum RowState : quint8 { Clean, Modified, Inserted };
    struct Row
    {
        QVector<QVariant> values;
        RowState state = Clean;
    };

    bool writeRow(Row &row, QString *error);
    bool writeDelete(const QVariant &id, QString *error);
    QStringList writableColumns();
    void moveTo(int row);
    int idColumn() const { return fieldIndex(QStringLiteral("F_ID")); }

    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_params;
    QString m_baseTable;
    QStringList m_baseColumns;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> column
    QHash<QString, FieldType> m_typeOverrides;
    QVector<FieldType> m_types;
    QVector<Row> m_rows;
    QVector<int> m_order; // view row -> stored row
    QVector<QVariant> m_deletedIds;
    QHash<QString, QList<FieldChange>> m_fieldHandlers;
    Row m_editBuffer;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_open = false;
    bool m_batch = false;
    bool m_inHandler = false;
    State m_state = Browse;
};

} // namespace platform
