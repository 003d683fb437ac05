#pragma once

#include <QList>
#include <QString>

// The main window's actions: 26 with a permission code and the code-less
// compaction (code "406", no permission needed).
struct ActionInfo
{
    QString code;    // "101" ... "510"
    QString caption;
    QString menu;    // top-level menu
    QString glyph;   // the character on its picture
    bool needsPermission = true;
};

// In the order SetLimits walks them.
const QList<ActionInfo> &MainActions();
const ActionInfo *FindAction(const QString &code);
// The five top-level menus gated by permissions, with the first digit of
// their codes.
struct MenuInfo
{
    QString caption;
    QChar group;
};
const QList<MenuInfo> &PermissionMenus();
