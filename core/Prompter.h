#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box, input box, file dialog and hand-off to another program
// goes through this interface, so that tests can script the answers.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A message box of a ShowMsg kind; returns 1 (OK) or 2 (Cancel).
    virtual int message(const QString &text, int kind) = 0;
    // An input box; false when cancelled.
    virtual bool inputText(const QString &title, const QString &label, QString *value) = 0;
    virtual QString openFileName(const QString &title, const QString &filter, const QString &dir) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &dir) = 0;
    virtual QString existingFolder(const QString &title, const QString &dir) = 0;
    // Opens a file or address with the desktop's default program.
    virtual bool openWithDefaultProgram(const QString &pathOrUrl) = 0;
    // Starts another program without waiting for it.
    virtual bool startProgram(const QString &program, const QStringList &arguments = {}) = 0;
};

// The real thing: Qt dialogs owned by the active window.
class QtPrompter : public Prompter
{
public:
    int message(const QString &text, int kind) override;
    bool inputText(const QString &title, const QString &label, QString *value) override;
    QString openFileName(const QString &title, const QString &filter, const QString &dir) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &dir) override;
    QString existingFolder(const QString &title, const QString &dir) override;
    bool openWithDefaultProgram(const QString &pathOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};
