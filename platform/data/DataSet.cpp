/*
 * Implements an in-memory result set. open runs a prepared statement, copies every row into m_rows
 * and builds m_order as the identity permutation; sort later reorders m_order only, and every
 * public row index is a view row mapped through it. Cursor moves go through moveTo, which posts a
 * pending edit before leaving the row. Edits change the stored row in place, with a snapshot in
 * m_editBuffer for Cancel; Post either writes the row to the base table by F_ID at once or, in
 * batch mode, only marks it, and applyUpdates later writes all marked rows and queued deletes in
 * one transaction. Views follow through the reset, row and current signals.
 */
#include "platform/data/DataSet.h"

#include <QCollator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace platform {

namespace {

// Expects a name already folded to lower case, as open passes it; the list holds only lower-case
// spellings, so "F_Flag" would not match unfolded.
bool isFlagName(const QString &lower)
{
    static const QStringList flags = {QStringLiteral("f_flag"), QStringLiteral("f_useflag"),
                                      QStringLiteral("f_readonly"), QStringLiteral("f_visible"),
                                      QStringLiteral("f_check"), QStringLiteral("f_xtflag")};
    return flags.contains(lower);
}

// Lets every error out-parameter be null.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

DataSet::DataSet(QSqlDatabase db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
}

// Clearing the cached column list makes writableColumns read the new table's columns on the next
// write.
void DataSet::setBaseTable(const QString &table)
{
    m_baseTable = table;
    m_baseColumns.clear();
}

// Kept by lower-case name so open applies it again to every later result set; also applied now
// when the column is already loaded.
void DataSet::setFieldType(const QString &field, FieldType type)
{
    m_typeOverrides.insert(field.toLower(), type);
    const int c = fieldIndex(field);
    if (c >= 0)
        m_types[c] = type;
}

// A pending edit is cancelled, not posted, before the new statement runs. Each map key is bound
// with a colon prefix, so key "from" fills ":from". On failure the data set is closed and m_sql
// keeps the earlier statement.
bool DataSet::open(const QString &sql, const QVariantMap &params, QString *error)
{
    if (m_state != Browse)
        Cancel();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = q.exec();
    }
    if (!ok) {
        setError(error, q.lastError().text());
        close();
        return false;
    }
    m_sql = sql;
    m_params = params;
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    m_types.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        const QString lower = name.toLower();
        m_fields << name;
        // With duplicate column names the first one wins for lookup by name; later ones are
        // reachable only by column index.
        if (!m_fieldIndex.contains(lower))
            m_fieldIndex.insert(lower, i);
        FieldType t = FieldType::Text;
        // Integer and bool columns become Integer, doubles Float, everything else Text, except
        // that a name in the flag list makes either of the first and last groups Flag: an int
        // "F_UseFlag" becomes Flag, a string "F_Name" Text. Date and Money are never derived here,
        // only set through setFieldType.
        switch (rec.field(i).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Bool:
            t = isFlagName(lower) ? FieldType::Flag : FieldType::Integer;
            break;
        case QMetaType::Double:
            t = FieldType::Float;
            break;
        default:
            t = isFlagName(lower) ? FieldType::Flag : FieldType::Text;
            break;
        }
        m_types << m_typeOverrides.value(lower, t);
    }
    const int n = rec.count();
    m_rows.clear();
    while (q.next()) {
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = q.value(i);
        m_rows.push_back(std::move(r));
    }
    m_order.resize(m_rows.size());
    for (int i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    m_deletedIds.clear();
    m_open = true;
    // The cursor is set directly, not through moveTo, so nothing is posted; at-beginning is always
    // set after open and at-end only for an empty result.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit reset();
    emit currentChanged(m_current);
    return true;
}

// The id is read before open replaces the rows. The row is found again by F_ID only when that id
// is positive; otherwise the old position is clamped, so old row 7 with 5 rows now lands on row 4.
// Without keepPosition the cursor stays where open left it, on row 0.
bool DataSet::reopen(bool keepPosition, QString *error)
{
    const QVariant oldId = keepPosition ? QVariant(id()) : QVariant();
    const int oldRow = m_current;
    if (!open(m_sql, m_params, error))
        return false;
    if (keepPosition && !m_rows.isEmpty()) {
        if (!(oldId.toLongLong() > 0 && Locate(QStringLiteral("F_ID"), oldId)))
            setRecNo(qBound(0, oldRow, rowCount() - 1));
    }
    return true;
}

// Wraps the current statement as a subquery filtered by F_ID and binds the same parameters plus
// :appendedId. Returns false without setting an error when no row comes back or the column count
// differs from the loaded fields.
bool DataSet::appendRecord(qint64 id, QString *error)
{
    if (!m_open)
        return false;
    QString inner = m_sql.trimmed();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok = q.prepare(QStringLiteral("select * from (%1) appended where appended.F_ID = :appendedId").arg(inner));
    if (ok) {
        for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        q.bindValue(QStringLiteral(":appendedId"), id);
        ok = q.exec();
    }
    if (!ok) {
        setError(error, q.lastError().text());
        return false;
    }
    if (!q.next() || q.record().count() != m_fields.size())
        return false;
    Row r;
    r.values.resize(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        r.values[i] = q.value(i);
    // The new row is Clean and goes to the end of the view whatever the sort order; Last then
    // moves to it, posting any pending edit first.
    m_rows.push_back(std::move(r));
    m_order.push_back(int(m_rows.size()) - 1);
    emit rowInserted(rowCount() - 1);
    Last();
    return true;
}

// Field names, types and the statement are kept, so reopen can run the same statement again; any
// edit is dropped without restoring its snapshot.
void DataSet::close()
{
    m_open = false;
    m_rows.clear();
    m_order.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = Browse;
    emit reset();
}

int DataSet::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toLower(), -1);
}

FieldType DataSet::fieldType(int column) const
{
    return column >= 0 && column < m_types.size() ? m_types[column] : FieldType::Text;
}

// The one path for cursor moves to another row: a pending edit is posted first, and if that fails
// postFailed is emitted and the cursor stays on the unposted row.
void DataSet::moveTo(int row)
{
    if (row == m_current)
        return;
    QString error;
    if (m_state != Browse && !Post(&error)) {
        emit postFailed(error);
        return;
    }
    m_current = row;
    emit currentChanged(row);
}

// Out-of-range rows are ignored; moving to the current row leaves both flags as they were.
void DataSet::setRecNo(int row)
{
    if (m_order.isEmpty() || row < 0 || row >= rowCount())
        return;
    if (row != m_current) {
        m_bof = m_eof = false;
        moveTo(row);
    }
}

// On an empty list the cursor stays put and both flags end true.
void DataSet::First()
{
    if (!m_order.isEmpty())
        moveTo(0);
    m_bof = true;
    m_eof = m_order.isEmpty();
}

void DataSet::Last()
{
    if (!m_order.isEmpty())
        moveTo(rowCount() - 1);
    m_eof = true;
    m_bof = m_order.isEmpty();
}

// From the first row, or with no current row, only the at-beginning flag is set and the cursor
// does not move.
void DataSet::Prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
    m_bof = m_eof = false;
}

// From the last row, or with no current row, only the at-end flag is set and the cursor does not
// move.
void DataSet::Next()
{
    if (m_current < 0 || m_current >= rowCount() - 1) {
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
    m_bof = m_eof = false;
}

// Searches in view order, so the first match under the current sort wins. A string value compares
// case-insensitively as text; any other value matches an equal variant or, for a non-null cell,
// the same text form, so an int 42 finds a cell holding "42".
bool DataSet::Locate(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return false;
    const bool textual = value.typeId() == QMetaType::QString;
    for (int v = 0; v < m_order.size(); ++v) {
        const QVariant &cell = m_rows[m_order[v]].values[c];
        const bool match = textual ? cell.toString().compare(value.toString(), Qt::CaseInsensitive) == 0
                                   : cell == value || (!cell.isNull() && cell.toString() == value.toString());
        if (match) {
            setRecNo(v);
            return true;
        }
    }
    return false;
}

// The row is a view row mapped through m_order; any index out of range, including -1 from an
// unknown field or no current row, gives an invalid QVariant.
QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[m_order[row]].values[column];
}

QVariant DataSet::value(const QString &field) const
{
    return value(m_current, fieldIndex(field));
}

QString DataSet::text(const QString &field) const
{
    return value(field).toString();
}

double DataSet::number(const QString &field) const
{
    return value(field).toDouble();
}

bool DataSet::flag(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isNull() && v.toInt() != 0;
}

qint64 DataSet::id() const
{
    return value(QStringLiteral("F_ID")).toLongLong();
}

// Snapshots the whole row, values and write state, for Cancel; ignored while already editing or
// inserting, or with no current row.
void DataSet::Edit()
{
    if (m_state != Browse || m_current < 0)
        return;
    m_editBuffer = m_rows[m_order[m_current]];
    m_state = Editing;
}

// A pending edit is posted first; if that fails nothing is appended. The new row is all invalid
// values, marked Inserted so writeRow inserts it, and sits at the end of the view; the cursor is
// set directly because the post has already happened.
void DataSet::Append()
{
    if (m_state != Browse && !Post())
        return;
    Row r;
    r.values.resize(m_fields.size());
    r.state = Inserted;
    m_rows.push_back(r);
    m_order.push_back(int(m_rows.size()) - 1);
    const int row = rowCount() - 1;
    emit rowInserted(row);
    m_current = row;
    m_bof = m_eof = false;
    m_state = Inserting;
    emit currentChanged(row);
}

// A change on a row in Browse state starts an edit implicitly, so Cancel can restore it.
void DataSet::setValue(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0 || m_current < 0)
        return;
    if (m_state == Browse)
        Edit();
    QVariant &cell = m_rows[m_order[m_current]].values[c];
    // The nullness check keeps a change between NULL and a value from being skipped when the two
    // compare equal.
    if (cell == value && cell.isNull() == value.isNull())
        return;
    cell = value;
    emit rowChanged(m_current);
    // Handlers run with m_inHandler set, so setValue calls they make change cells but start no
    // further handlers, which stops handler chains from recursing. The handler list is copied
    // before the loop, so a handler registering another does not disturb it.
    if (m_inHandler)
        return;
    const auto handlers = m_fieldHandlers.value(field.toLower());
    m_inHandler = true;
    for (const FieldChange &h : handlers)
        h(*this, field);
    m_inHandler = false;
}

// Moving to another row may post the previous one; if that post fails the cursor stays and the
// value is not written.
void DataSet::setValue(int row, int column, const QVariant &value)
{
    if (row != m_current)
        setRecNo(row);
    if (row != m_current)
        return;
    setValue(fieldName(column), value);
}

// Leaves the edit state and row marks alone, so neither Post nor applyUpdates writes this value.
void DataSet::setLoadedValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_fields.size())
        return;
    m_rows[m_order[row]].values[column] = value;
    emit rowChanged(row);
}

void DataSet::onFieldChange(const QString &field, FieldChange handler)
{
    m_fieldHandlers[field.toLower()].append(std::move(handler));
}

// The base table's columns are read once per setBaseTable and compared in lower case. Only loaded
// fields that exist in the base table are written, never F_ID, and only the first spelling of a
// duplicate: fields F_ID, F_Name, DeptName over columns f_id, f_name give ["F_Name"].
QStringList DataSet::writableColumns()
{
    if (m_baseColumns.isEmpty() && !m_baseTable.isEmpty()) {
        // Unquoted names fold to lower case on PostgreSQL.
        const QSqlRecord rec = m_db.record(m_baseTable.toLower());
        for (int i = 0; i < rec.count(); ++i)
            m_baseColumns << rec.fieldName(i).toLower();
    }
    QStringList out;
    for (const QString &f : m_fields) {
        const QString lower = f.toLower();
        if (lower != QLatin1String("f_id") && m_baseColumns.contains(lower) && !out.contains(f, Qt::CaseInsensitive))
            out << f;
    }
    return out;
}

// Values are bound as :v0, :v1, ... in column order. The row becomes Clean only when the statement
// succeeds, so a failed row stays pending.
bool DataSet::writeRow(Row &row, QString *error)
{
    if (m_baseTable.isEmpty()) {
        setError(error, QStringLiteral("no base table"));
        return false;
    }
    const QStringList cols = writableColumns();
    if (cols.isEmpty()) {
        setError(error, QStringLiteral("no column of %1 to write").arg(m_baseTable));
        return false;
    }
    QSqlQuery q(m_db);
    QStringList names, holders;
    for (int i = 0; i < cols.size(); ++i) {
        names << cols[i];
        holders << QStringLiteral(":v%1").arg(i);
    }
    const int idCol = idColumn();
    bool ok;
    if (row.state == Inserted) {
        const bool pg = m_db.driverName() == QLatin1String("QPSQL");
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_baseTable, names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")));
        if (pg)
            sql += QStringLiteral(" RETURNING F_ID");
        ok = q.prepare(sql);
        for (int i = 0; ok && i < cols.size(); ++i)
            q.bindValue(holders[i], row.values[fieldIndex(cols[i])]);
        ok = ok && q.exec();
        // PostgreSQL returns the new id through RETURNING, other drivers through lastInsertId;
        // storing it in the row lets later updates and deletes find the record.
        if (ok && idCol >= 0) {
            if (pg && q.next())
                row.values[idCol] = q.value(0);
            else if (!pg)
                row.values[idCol] = q.lastInsertId();
        }
    } else {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets << names[i] + QStringLiteral(" = ") + holders[i];
        // An update needs an F_ID column; without one nothing is prepared and the call fails.
        ok = idCol >= 0
            && q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE F_ID = :id").arg(m_baseTable, sets.join(QStringLiteral(", "))));
        for (int i = 0; ok && i < cols.size(); ++i)
            q.bindValue(holders[i], row.values[fieldIndex(cols[i])]);
        if (ok)
            q.bindValue(QStringLiteral(":id"), row.values[idCol]);
        ok = ok && q.exec();
    }
    if (!ok) {
        setError(error, q.lastError().text());
        return false;
    }
    row.state = Clean;
    return true;
}

bool DataSet::writeDelete(const QVariant &id, QString *error)
{
    QSqlQuery q(m_db);
    if (q.prepare(QStringLiteral("DELETE FROM %1 WHERE F_ID = :id").arg(m_baseTable))) {
        q.bindValue(QStringLiteral(":id"), id);
        if (q.exec())
            return true;
    }
    setError(error, q.lastError().text());
    return false;
}

// An edited Clean row becomes Modified, while an inserted row keeps Inserted until written. In
// batch mode nothing is written and the mark stays for applyUpdates. On a failed write the state
// stays Editing or Inserting so the caller can correct and post again.
bool DataSet::Post(QString *error)
{
    if (m_state == Browse || m_current < 0)
        return true;
    Row &row = m_rows[m_order[m_current]];
    if (m_state == Editing && row.state == Clean)
        row.state = Modified;
    if (!m_batch && !writeRow(row, error))
        return false;
    m_state = Browse;
    emit rowChanged(m_current);
    return true;
}

// Removing an inserted row shrinks m_rows, so m_order entries above its stored index drop by one:
// with stored row 3 removed, entries 4 and 5 become 3 and 4. The cursor keeps its view position or
// falls to the last row, -1 when the list empties. An edit is undone by restoring the snapshot.
void DataSet::Cancel()
{
    if (m_state == Inserting && m_current >= 0) {
        const int row = m_current;
        const int stored = m_order[row];
        m_order.remove(row);
        for (int &o : m_order) {
            if (o > stored)
                --o;
        }
        m_rows.remove(stored);
        m_state = Browse;
        emit rowRemoved(row);
        m_current = qMin(row, rowCount() - 1);
        emit currentChanged(m_current);
    } else if (m_state == Editing && m_current >= 0) {
        m_rows[m_order[m_current]] = m_editBuffer;
        m_state = Browse;
        emit rowChanged(m_current);
    }
    // Also covers Editing or Inserting with no current row.
    m_state = Browse;
}

// An inserted row that was never written is only dropped from memory; in batch mode the id of a
// stored row is queued, otherwise the DELETE runs at once, and if it fails the row and cursor
// stay. Any edit on the row is abandoned without restoring it.
bool DataSet::Delete(QString *error)
{
    if (m_current < 0)
        return false;
    if (m_state == Inserting) {
        Cancel();
        return true;
    }
    m_state = Browse;
    const int row = m_current;
    const int stored = m_order[row];
    const Row &r = m_rows[stored];
    const int idCol = idColumn();
    if (r.state != Inserted && idCol >= 0) {
        if (m_batch)
            m_deletedIds << r.values[idCol];
        else if (!writeDelete(r.values[idCol], error))
            return false;
    }
    // Same renumbering as in Cancel, since the stored row leaves m_rows.
    m_order.remove(row);
    for (int &o : m_order) {
        if (o > stored)
            --o;
    }
    m_rows.remove(stored);
    emit rowRemoved(row);
    m_current = qMin(row, rowCount() - 1);
    if (m_order.isEmpty())
        m_bof = m_eof = true;
    emit currentChanged(m_current);
    return true;
}

// True for queued deletes, an unposted edit or any row still marked Modified or Inserted.
bool DataSet::hasPendingUpdates() const
{
    if (!m_deletedIds.isEmpty() || m_state != Browse)
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.state != Clean; });
}

// The current edit is posted first, which in batch mode only marks it. Deletes run before row
// writes, rows in stored order. The row copy is needed because writeRow marks rows Clean and
// stores new ids as it goes; after a rollback the copy is restored and the queued deletes kept, so
// every change stays pending for another try.
bool DataSet::applyUpdates(QString *error)
{
    if (m_state != Browse && !Post(error))
        return false;
    if (!m_db.transaction()) {
        setError(error, m_db.lastError().text());
        return false;
    }
    const QVector<Row> backup = m_rows;
    bool ok = true;
    for (const QVariant &id : std::as_const(m_deletedIds)) {
        if (!(ok = writeDelete(id, error)))
            break;
    }
    for (Row &r : m_rows) {
        if (!ok)
            break;
        if (r.state != Clean)
            ok = writeRow(r, error);
    }
    if (ok && m_db.commit()) {
        m_deletedIds.clear();
        return true;
    }
    if (ok)
        setError(error, m_db.lastError().text());
    m_db.rollback();
    m_rows = backup; // nothing was written: keep every pending change
    return false;
}

// Reloading drops every mark and queued delete, since open clears them, and keeps the current
// record by F_ID.
void DataSet::cancelUpdates()
{
    if (m_state != Browse)
        Cancel();
    if (hasPendingUpdates())
        reopen(true);
}

void DataSet::sort(const QString &field, bool ascending)
{
    sort(fieldIndex(field), ascending);
}

// A pending edit is posted first and the sort is abandoned if that fails. The current row's stored
// index is kept so the same record is current afterwards. Keys are indexed by stored row because
// m_order holds stored indexes.
void DataSet::sort(int column, bool ascending)
{
    if (column < 0 || column >= m_fields.size() || m_order.isEmpty())
        return;
    if (m_state != Browse && !Post())
        return;
    const int currentStored = m_current >= 0 ? m_order[m_current] : -1;
    const FieldType t = m_types[column];
    const int n = int(m_rows.size());
    if (t == FieldType::Text || t == FieldType::Date) {
        // Collation keys once per row, then plain byte comparisons: fast
        // enough for lists of 100,000 rows.
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        QVector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.push_back(collator.sortKey(m_rows[i].values[column].toString()));
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const int c = keys[a].compare(keys[b]);
            return ascending ? c < 0 : c > 0;
        });
    } else {
        QVector<double> keys(n);
        QVector<bool> nulls(n);
        for (int i = 0; i < n; ++i) {
            nulls[i] = m_rows[i].values[column].isNull();
            keys[i] = m_rows[i].values[column].toDouble();
        }
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            if (nulls[a] != nulls[b])
                return ascending ? nulls[a] : nulls[b];
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    }
    emit reset();
    if (currentStored >= 0) {
        m_current = int(m_order.indexOf(currentStored));
        emit currentChanged(m_current);
    }
}

} // namespace platform
