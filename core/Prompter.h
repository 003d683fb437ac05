#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;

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
    // A save dialog over a list of file types; *typeIndex (from 1) is the
    // type shown first and, on return, the type chosen.
    virtual QString saveFileNameTyped(const QString &title, const QStringList &filters, int *typeIndex,
                                      const QString &suggested) = 0;
    // A print preview of pages drawn by `paint`; the user prints from it.
    virtual void printPreview(const QString &title, const std::function<void(QPrinter *)> &paint) = 0;
    // Shows a window modally (report previews, designers); returns its result.
    virtual int showModal(QDialog *dialog) = 0;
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
    QString saveFileNameTyped(const QString &title, const QStringList &filters, int *typeIndex,
                              const QString &suggested) override;
    void printPreview(const QString &title, const std::function<void(QPrinter *)> &paint) override;
    int showModal(QDialog *dialog) override;
    bool openWithDefaultProgram(const QString &pathOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};
