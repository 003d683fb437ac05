/*
 * Implements the Prompter interface with Qt's standard dialogs, each parented to whichever window
 * is active at the moment of the call, so it opens over the screen that asked. All methods block
 * until the user answers except openWithDefaultProgram and startProgram, which hand the work to
 * the desktop or a new process and return at once.
 */
#include "core/Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

int QtPrompter::message(const QString &text, int kind)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    // Kinds 0 to 3 pick the icon and title; any other kind, MsgPlain included, gets no icon and an
    // empty title.
    switch (kind) {
    case 0:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("提示信息"));
        break;
    case 1:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("询问信息"));
        break;
    case 2:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("警示信息"));
        break;
    case 3:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("错误信息"));
        break;
    default:
        box.setWindowTitle(QString());
        break;
    }
    // OK is always present and only the question kind adds Cancel. The result is 1 only when the
    // clicked button is OK; every other outcome gives 2.
    QAbstractButton *ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    if (kind == 1)
        box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(qobject_cast<QPushButton *>(ok));
    box.exec();
    return box.clickedButton() == ok ? 1 : 2;
}

bool QtPrompter::inputText(const QString &title, const QString &label, QString *value)
{
    bool ok = false;
    // value may be null: the box then starts empty and the answer is dropped. Otherwise it starts
    // with *value, and *value is overwritten only when OK is pressed.
    const QString v = QInputDialog::getText(QApplication::activeWindow(), title, label,
                                            QLineEdit::Normal, value ? *value : QString(), &ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString QtPrompter::openFileName(const QString &title, const QString &filter, const QString &dir)
{
    // Cancelling this or either of the next two dialogs gives an empty string, which callers take
    // as no choice.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
}

QString QtPrompter::saveFileName(const QString &title, const QString &filter, const QString &dir)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter);
}

QString QtPrompter::existingFolder(const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, dir);
}

bool QtPrompter::openWithDefaultProgram(const QString &pathOrUrl)
{
    // An existing path is opened as a local file; anything else is read by fromUserInput, which
    // also accepts bare host names as web addresses.
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                  : QUrl::fromUserInput(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

bool QtPrompter::startProgram(const QString &program, const QStringList &arguments)
{
    // False means only that the program could not be started; its exit status is never seen.
    return QProcess::startDetached(program, arguments);
}

QString QtPrompter::saveFileNameTyped(const QString &title, const QStringList &filters, int *typeIndex,
                                      const QString &suggested)
{
    // typeIndex counts from 1 and is both read and written. Example: filters {"PDF (*.pdf)",
    // "Excel (*.xls)"} with *typeIndex 2 preselects the Excel filter; 0 or less clamps to the
    // first, and an index past the end preselects nothing.
    QString selected = filters.value(qMax(0, *typeIndex - 1));
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested,
                                                      filters.join(QStringLiteral(";;")), &selected);
    // If the chosen filter is not found in the list, *typeIndex keeps the value it came in with.
    const int i = int(filters.indexOf(selected));
    if (i >= 0)
        *typeIndex = i + 1;
    return file;
}

void QtPrompter::printPreview(const QString &title, const std::function<void(QPrinter *)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dlg(&printer, QApplication::activeWindow());
    dlg.setWindowTitle(title);
    // paint runs each time the preview asks for pages, such as after a page setup change, so it
    // must be able to draw the whole document again on every call.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) { paint(p); });
    dlg.resize(900, 700);
    dlg.exec();
}

int QtPrompter::showModal(QDialog *dialog)
{
    return dialog->exec();
}
