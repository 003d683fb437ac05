/*
 * Draws the program's pictures in code with QPainter. tile makes a rounded, gradient-filled square
 * with one white glyph, areaColour picks a tile colour for a group character, and splash paints
 * the fixed start-up picture; every call paints new pixmaps.
 */
#include "core/Icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Icons {

QIcon tile(const QString &glyph, const QColor &colour, int size)
{
    QIcon icon;
    // The icon gets two pixmaps, at the size and at twice it, so Qt can pick the sharper one on
    // high-density screens: 48 gives 48 and 96 pixels.
    for (int s : {size, size * 2}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, s);
        g.setColorAt(0, colour.lighter(130));
        g.setColorAt(1, colour.darker(115));
        QPainterPath path;
        // The 1-pixel inset keeps the antialiased edge inside the pixmap; corners are 22% of the
        // side, about 10.6 at 48.
        path.addRoundedRect(QRectF(1, 1, s - 2, s - 2), s * 0.22, s * 0.22);
        p.fillPath(path, g);
        QFont f;
        // The glyph is half the side high, 24 pixels at 48.
        f.setPixelSize(int(s * 0.5));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, s, s), Qt::AlignCenter, glyph);
        p.end();
        icon.addPixmap(pm, QIcon::Normal);
        icon.addPixmap(pm, QIcon::Selected); // no selection tint over the colour
    }
    return icon;
}

QColor areaColour(QChar group)
{
    switch (group.unicode()) {
    case '1': return QColor(0x6a, 0x5a, 0xcd);
    case '2': return QColor(0x2e, 0x8b, 0x57);
    case '3': return QColor(0x1e, 0x6f, 0xc8);
    case '4': return QColor(0xd2, 0x69, 0x1e);
    case '5': return QColor(0xb2, 0x22, 0x4a);
    // Any character other than '1' to '5' gets the grey.
    default: return QColor(0x60, 0x70, 0x80);
    }
}

QPixmap splash()
{
    // The pixmap is not cleared first because the gradient fill below covers every pixel.
    QPixmap pm(470, 294);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 470, 294);
    g.setColorAt(0, QColor(0x1e, 0x4f, 0x9c));
    g.setColorAt(1, QColor(0x12, 0x8c, 0xb4));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(QPoint(400, 60), 40 + i * 28, 40 + i * 28);
    QFont title;
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 70, 430, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("禾朗工资管理软件"));
    QFont sub;
    sub.setPixelSize(16);
    p.setFont(sub);
    p.drawText(QRect(26, 124, 430, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("计件工资 · 月度工资表 · 零币发放 · 报表中心"));
    p.drawText(QRect(26, 152, 430, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("v3.18(网络版)"));
    return pm;
}

} // namespace Icons
