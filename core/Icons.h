#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program draws its own pictures: a rounded tile with one glyph, in the
// colour of its area. No image files to ship or lose.
namespace Icons {

QIcon tile(const QString &glyph, const QColor &colour, int size = 48);
QColor areaColour(QChar group); // '1' ... '5' by permission code
// The splash picture, 470 x 294.
QPixmap splash();

} // namespace Icons
