#pragma once

#include "core/Prompter.h"

#include <QElapsedTimer>

#include <cstdio>

// Benchmarks run without a desktop: messages go to standard error and every
// dialog is answered at once.
class SilentPrompter : public Prompter
{
public:
    int message(const QString &text, int) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return 1;
    }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    QString saveFileNameTyped(const QString &, const QStringList &, int *, const QString &) override { return {}; }
    void printPreview(const QString &, const std::function<void(QPrinter *)> &) override {}
    int showModal(QDialog *) override { return 0; }
    bool openWithDefaultProgram(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

// Milliseconds since the last lap, restarting the timer.
inline double lap(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}
