/*
 * A frameless 470-by-294 splash window, centred on the primary screen, shows the splash image
 * scaled to fill it and a status line near its bottom edge. setStatus repaints at once, so new
 * text appears while start-up keeps the event loop busy.
 */
#include "core/uFrmSplash.h"

#include "core/Icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(470, 294);
    auto *pic = new QLabel(this);
    pic->setGeometry(0, 0, 470, 294);
    pic->setPixmap(Icons::splash());
    pic->setScaledContents(true);
    m_label = new QLabel(QStringLiteral("系统正在启动，请稍候 ....."), this);
    m_label->setGeometry(24, 264, 420, 20);
    m_label->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmSplash::setStatus(const QString &text)
{
    m_label->setText(text);
    m_label->repaint();
}

QString TfrmSplash::status() const
{
    return m_label->text();
}
