#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Config.ini: an INI file whose section and key names compare without
// regard to letter case ("Config" and "config" are one section). Files
// written in GBK by older installations are read correctly and written back
// in the encoding they came in. Every write goes straight to the file.
class IniFile
{
public:
    enum class Status { Ok, Missing, Unreadable, Garbled };

    explicit IniFile(const QString &path = {});

    // Reads the file; a missing file is not an error (every key has a
    // default), an unreadable or garbled one is.
    Status load();
    Status status() const { return m_status; }
    QString path() const { return m_path; }

    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    int intValue(const QString &section, const QString &key, int defaultValue) const;
    // Sets the value and saves the file; false when it could not be written.
    bool setValue(const QString &section, const QString &key, const QString &value);

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    bool save() const;

    QString m_path;
    QStringList m_lines;
    bool m_gbk = false;
    Status m_status = Status::Missing;
};
