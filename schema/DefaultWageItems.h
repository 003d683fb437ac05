#pragma once

#include <QList>
#include <QString>

// One row of the built-in default wage item table.
struct DefaultWageItem
{
    QString code;       // "f_gz100" ... "f_gzt09"
    QString name;
    bool inUse = false;
    int order = 0;      // display order
    QString expression;
    // Fields the restore-defaults action leaves alone; these are the values
    // a new database starts with.
    int width = 70;
    int alignment = 2;
    int category = 1;   // F_i
    int calcOrder = 0;
    bool keepFlag = false; // restore leaves F_Flag unchanged (f_gz205)
    bool keepAll = false;  // restore leaves the whole row unchanged (f_gzt00)
};

// The 70 rows, in wage column order.
const QList<DefaultWageItem> &DefaultWageItems();

// The income tax formula of f_gz118.
QString DefaultIncomeTaxFormula();
