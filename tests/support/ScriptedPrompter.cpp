/*
 * Test double for the Prompter interface: each call records what was asked and answers from queues
 * a test fills beforehand, so code that would open dialogs runs without a user. inputText and the
 * file and folder dialogs all draw on the same inputs queue, so values must be queued in the order
 * the code under test asks for them. An empty queue acts like a cancelled dialog.
 */
#include <QDialog>
#include <QPrinter>
#include "tests/support/ScriptedPrompter.h"

int ScriptedPrompter::message(const QString &text, int kind)
{
    messages.append({text, kind});
    // With no scripted answer queued, 1 is returned.
    return answers.isEmpty() ? 1 : answers.dequeue();
}

bool ScriptedPrompter::inputText(const QString &, const QString &, QString *value)
{
    // An empty queue means cancel: the function returns false and leaves *value untouched.
    if (inputs.isEmpty())
        return false;
    *value = inputs.dequeue();
    return true;
}

QString ScriptedPrompter::openFileName(const QString &, const QString &, const QString &)
{
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString &, const QString &, const QString &)
{
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

QString ScriptedPrompter::existingFolder(const QString &, const QString &)
{
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

bool ScriptedPrompter::openWithDefaultProgram(const QString &pathOrUrl)
{
    opened << pathOrUrl;
    // The path is recorded even when canOpenFiles is false, so tests can check the attempt.
    return canOpenFiles;
}

bool ScriptedPrompter::startProgram(const QString &program, const QStringList &)
{
    started << program;
    return true;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Message &m : messages)
        out << m.text;
    return out;
}

QString ScriptedPrompter::saveFileNameTyped(const QString &, const QStringList &, int *typeIndex, const QString &)
{
    // With no queued type, *typeIndex keeps whatever the caller set.
    if (!fileTypes.isEmpty())
        *typeIndex = fileTypes.dequeue();
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

void ScriptedPrompter::printPreview(const QString &title, const std::function<void(QPrinter *)> &paint)
{
    previews << title;
    // Without previewPdf only the title is recorded, and the paint callback never runs.
    if (previewPdf.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewPdf);
    paint(&printer);
}

int ScriptedPrompter::showModal(QDialog *dialog)
{
    shown << dialog->windowTitle();
    // Without onShow the dialog is never executed, and 0 is returned.
    return onShow ? onShow(dialog) : 0;
}
