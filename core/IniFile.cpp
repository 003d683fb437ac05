/*
 * Keeps an INI file as its list of text lines, so comments, blank lines and layout survive a
 * rewrite. load checks the bytes and picks UTF-8 or GBK; value and intValue find a section header
 * and then a key beneath it; setValue edits or inserts one line, and save writes the whole list
 * back in the encoding it was read in. Without a load first, m_lines is empty and the next save
 * replaces the file with only what was set.
 */
#include "core/IniFile.h"

#include "core/GbkCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

bool keyOf(const QString &line, QString *key, QString *value = nullptr)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // eq <= 0 rejects lines with no '=' or starting with one; the split is at the first '=', so
    // "a=b=c" gives key "a" and value "b=c".
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool looksBinary(const QByteArray &bytes)
{
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\n' && c != '\r' && c != '\t')
            return true;
    }
    return false;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
}

IniFile::Status IniFile::load()
{
    // Reset before any early return, so a failed load leaves no lines from an earlier one.
    m_lines.clear();
    m_gbk = false;
    QFileInfo fi(m_path);
    if (!fi.exists())
        return m_status = Status::Missing;
    QFile f(m_path);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        return m_status = Status::Unreadable;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (looksBinary(bytes))
        return m_status = Status::Garbled;
    QString text;
    // UTF-8 is tried first; m_gbk records the fallback so save encodes back to GBK.
    if (Gbk::isValidUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
    } else {
        m_gbk = true;
        text = Gbk::decode(bytes);
    }
    m_lines = text.split(QLatin1Char('\n'));
    for (QString &l : m_lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        QString key;
        // Every line must be blank, a comment, a section header or key=value; a single other line
        // rejects the whole file.
        if (!isComment(l) && !isSectionLine(l) && !keyOf(l, &key)) {
            m_lines.clear();
            return m_status = Status::Garbled;
        }
    }
    // Drops the empty piece a final newline leaves, and any other trailing blank lines.
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return m_status = Status::Ok;
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSectionLine(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    // The search stops at the next section header; with duplicate keys the first wins.
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        QString k;
        if (!isComment(m_lines[i]) && keyOf(m_lines[i], &k)
            && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    QString name, v;
    keyOf(m_lines[k], &name, &v);
    return v;
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails toInt and gives the default; so does text
    // like "12abc".
    const int v = value(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    const int s = findSection(section);
    if (s < 0) {
        // A new section goes at the end, after one blank line unless the file already ends with
        // one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    } else {
        const int k = findKey(s, key);
        if (k >= 0) {
            m_lines[k] = line;
        } else {
            int end = s + 1;
            while (end < m_lines.size() && !isSectionLine(m_lines[end]))
                ++end;
            // Backs up over trailing blank lines so the new key follows the section's last key and
            // the gap before the next section stays.
            while (end > s + 1 && m_lines[end - 1].trimmed().isEmpty())
                --end;
            m_lines.insert(end, line);
        }
    }
    if (m_status != Status::Ok)
        m_status = Status::Ok;
    return save();
}

bool IniFile::save() const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString text = m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    f.write(m_gbk ? Gbk::encode(text) : text.toUtf8());
    return f.commit();
}
