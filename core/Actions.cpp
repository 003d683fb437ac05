/*
 * Holds the main window's action table and the permission menus as function-local statics. Each is
 * built once on first call and returned by reference, so pointers from FindAction stay valid for
 * the rest of the program. Every action code's first digit matches the group character of its menu
 * in PermissionMenus. For example, 406 sits under 数据维护 with '4'. FindAction scans the table in
 * order and returns null for an unknown code.
 */
#include "core/Actions.h"

const QList<ActionInfo> &MainActions()
{
    // The lambda runs once, on first use. Static initialization is thread-safe in C++11.
    static const QList<ActionInfo> actions = [] {
        const QString sys = QStringLiteral("系统管理"), base = QStringLiteral("基本资料"),
                      daily = QStringLiteral("日常管理"), maint = QStringLiteral("数据维护"),
                      rep = QStringLiteral("报表中心");
        // There are 27 entries: 26 need a permission and 406 comes last with needsPermission
        // false, even though its code falls between 405 and 501. Glyphs are not unique (507 and
        // 508 both use 年, and 509 and 510 both use 帐), so only the code identifies an action.
        return QList<ActionInfo>{
            {QStringLiteral("101"), QStringLiteral("公司信息"), sys, QStringLiteral("司")},
            {QStringLiteral("102"), QStringLiteral("更改密码"), sys, QStringLiteral("密")},
            {QStringLiteral("103"), QStringLiteral("权限管理"), sys, QStringLiteral("权")},
            {QStringLiteral("201"), QStringLiteral("人事档案管理"), base, QStringLiteral("人")},
            {QStringLiteral("202"), QStringLiteral("产品工序定义"), base, QStringLiteral("序")},
            {QStringLiteral("203"), QStringLiteral("工资项目设定"), base, QStringLiteral("项")},
            {QStringLiteral("301"), QStringLiteral("日常生产计件"), daily, QStringLiteral("件")},
            {QStringLiteral("302"), QStringLiteral("员工工资核算"), daily, QStringLiteral("薪")},
            {QStringLiteral("303"), QStringLiteral("工资零币发放"), daily, QStringLiteral("币")},
            {QStringLiteral("304"), QStringLiteral("日常代扣项目"), daily, QStringLiteral("扣")},
            {QStringLiteral("305"), QStringLiteral("日常应发项目"), daily, QStringLiteral("发")},
            {QStringLiteral("401"), QStringLiteral("连接网络数据"), maint, QStringLiteral("网")},
            {QStringLiteral("402"), QStringLiteral("数据备份恢复"), maint, QStringLiteral("备")},
            {QStringLiteral("403"), QStringLiteral("系统数据清理"), maint, QStringLiteral("清")},
            {QStringLiteral("404"), QStringLiteral("员工资料导入(Excel)"), maint, QStringLiteral("入")},
            {QStringLiteral("405"), QStringLiteral("员工资料导出(Excel)"), maint, QStringLiteral("出")},
            {QStringLiteral("501"), QStringLiteral("生产计件明细统计"), rep, QStringLiteral("明")},
            {QStringLiteral("502"), QStringLiteral("生产计件汇总统计"), rep, QStringLiteral("汇")},
            {QStringLiteral("503"), QStringLiteral("工资核算明细统计"), rep, QStringLiteral("核")},
            {QStringLiteral("504"), QStringLiteral("工资核算汇总统计"), rep, QStringLiteral("总")},
            {QStringLiteral("505"), QStringLiteral("员工工资汇总统计"), rep, QStringLiteral("员")},
            {QStringLiteral("506"), QStringLiteral("部门工资汇总统计"), rep, QStringLiteral("部")},
            {QStringLiteral("507"), QStringLiteral("员工工资年报统计"), rep, QStringLiteral("年")},
            {QStringLiteral("508"), QStringLiteral("部门工资年报统计"), rep, QStringLiteral("年")},
            {QStringLiteral("509"), QStringLiteral("员工工资台帐汇总"), rep, QStringLiteral("帐")},
            {QStringLiteral("510"), QStringLiteral("部门工资台帐汇总"), rep, QStringLiteral("帐")},
            {QStringLiteral("406"), QStringLiteral("压缩修复数据"), maint, QStringLiteral("压"), false},
        };
    }();
    return actions;
}

const ActionInfo *FindAction(const QString &code)
{
    // Codes in the table are distinct, so the first match is the only one.
    for (const ActionInfo &a : MainActions()) {
        if (a.code == code)
            return &a;
    }
    return nullptr;
}

const QList<MenuInfo> &PermissionMenus()
{
    // The order follows the menu digits 1 to 5.
    static const QList<MenuInfo> menus = {
        {QStringLiteral("系统管理"), QLatin1Char('1')}, {QStringLiteral("基本资料"), QLatin1Char('2')},
        {QStringLiteral("日常管理"), QLatin1Char('3')}, {QStringLiteral("数据维护"), QLatin1Char('4')},
        {QStringLiteral("报表中心"), QLatin1Char('5')},
    };
    return menus;
}
