#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The designed columns of each saved grid layout (cfg_Grid rows). The
// program only updates these rows, so a database must start with them.
struct GridSeed
{
    const char *key;
    const char *field;
    const char *caption;
    int width;
    int alignment;       // 0 left, 1 centre, 2 right
    const char *format;  // display pattern
    int footerType;      // 1 static text, 2 sum
    const char *footerValue;
};

const QList<GridSeed> &GridSeeds();

namespace Schema {
// Inserts the layout rows of every key that has none yet (new databases,
// and databases made before a screen's layout existed).
bool seedGridLayouts(QSqlDatabase db, QString *error);
}
