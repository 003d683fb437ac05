#pragma once

#include <QWidget>

class QLabel;

// The borderless start-up window with its progress line.
class TfrmSplash : public QWidget
{
    Q_OBJECT

public:
    TfrmSplash();
    void setStatus(const QString &text);
    QString status() const;

private:
    QLabel *m_label;
};
