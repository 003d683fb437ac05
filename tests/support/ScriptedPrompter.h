#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every message and hand-off and answers from a queue (OK when the
// queue is empty).
class ScriptedPrompter : public Prompter
{
public:
    struct Message
    {
        QString text;
        int kind;
    };

    QList<Message> messages;
    QQueue<int> answers;             // for message()
    QQueue<QString> inputs;          // for inputText() and the file dialogs
    QStringList started;             // programs started
    QStringList opened;              // files and addresses opened
    QQueue<int> fileTypes;           // type chosen in saveFileNameTyped (else the one offered)
    QStringList previews;            // titles of print previews
    QString previewPdf;              // when set, previews are drawn into this PDF
    bool canOpenFiles = true;        // whether the desktop has a program for a file
    QStringList shown;               // titles of windows shown modally
    std::function<int(QDialog *)> onShow; // drives a modal window instead of exec()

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

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
};
