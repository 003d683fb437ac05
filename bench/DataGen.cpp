/*
 * Fills a database with synthetic payroll data inside one transaction: employees, then product
 * processes, then piecework records that point at those processes, then payable and deduction
 * entries. Each table goes through a Batch, which prepares one positional insert and executes it
 * row by row. The random generator has a fixed seed, so a given size always produces the same
 * random picks and amounts. Any failed insert or commit rolls the whole transaction back and
 * leaves the driver's error text in error.
 */
#include "DataGen.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

// One prepared insert, reused for every row.
class Batch
{
public:
    // The placeholder list comes from the column count: with columns 3, head gets "(?,?,?)"
    // appended. The result of prepare is kept in m_ok, so a failed prepare shows up later in add.
    Batch(QSqlDatabase db, const QString &head, int columns)
        : m_query(db)
    {
        const QString holders = QStringList(columns, QStringLiteral("?")).join(QLatin1Char(','));
        m_ok = m_query.prepare(head + QLatin1Char('(') + holders + QLatin1Char(')'));
    }
    bool add(const QVariantList &row, QString *error)
    {
        // Values are bound by position, so each row must follow the column order written in head.
        for (int i = 0; i < row.size(); ++i)
            m_query.bindValue(i, row[i]);
        // After a failed prepare, every add fails and reports the query's last error.
        if (m_ok && m_query.exec())
            return true;
        *error = m_query.lastError().text();
        return false;
    }
    // Each row is already executed in add, so nothing is pending here and flush always succeeds.
    bool flush(QString *) { return true; }

private:
    QSqlQuery m_query;
    // Set from prepare in the constructor.
    bool m_ok = false;
};

} // namespace

bool GenerateData(QSqlDatabase db, const DataGenSize &s, QString *error)
{
    // Seed 7 makes the employee picks, process picks and amounts repeat from run to run.
    QRandomGenerator rng(7);
    const QStringList depts = {QStringLiteral("裁剪车间"), QStringLiteral("缝制一组"), QStringLiteral("缝制二组"),
                               QStringLiteral("整烫车间"), QStringLiteral("包装车间")};
    const QStringList surnames = QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭").split(QLatin1Char(' '));
    const QStringList given = QStringLiteral("秀英 建国 丽娟 志强 海燕 小红 桂芳 明 静 伟 春梅 德华").split(QLatin1Char(' '));
    // One transaction around all four tables means fail can undo every row written so far.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Rolls back and returns false. Each caller has already put the driver's error into error.
    auto fail = [&] {
        db.rollback();
        return false;
    };
    QStringList names;
    {
        Batch b(db, QStringLiteral("insert into t_employee (F_Code, F_Name, F_Sex, F_Dept, F_Duty, F_bank, F_Flag) values "), 7);
        for (int i = 0; i < s.employees; ++i) {
            // The surname cycles fastest, and the given name moves on once per full pass of the 16
            // surnames. For example, i = 17 gives surnames[1] + given[1]. Names repeat after 192
            // employees.
            const QString name = surnames[i % surnames.size()] + given[(i / surnames.size()) % given.size()];
            // names[i] belongs to employee code E plus i, so the later inserts can fill the name
            // for a random employee index e.
            names << name;
            // Codes are zero-padded: i = 42 gives "E000042" and bank "6222000000000042". Odd i
            // gets 男 and even i gets 女.
            if (!b.add({QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')), name, i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                        depts[i % depts.size()], QStringLiteral("操作工"), QStringLiteral("6222%1").arg(i, 12, 10, QLatin1Char('0')), 0},
                       error))
                return fail();
        }
        if (!b.flush(error))
            return fail();
    }
    {
        Batch b(db, QStringLiteral("insert into wg_WorkingProduct (F_Code, F_Name, F_GoodName, F_gxCode, F_spec, F_type, F_unit, F_Price, F_UseFlag) values "), 9);
        for (int p = 0; p < s.products; ++p) {
            // The process code is the product name plus a two-digit process number, e.g. product
            // 3, k = 0 gives "产品003" + "01".
            const QString good = QStringLiteral("产品%1").arg(p, 3, 10, QLatin1Char('0'));
            for (int k = 0; k < s.processesPerProduct; ++k) {
                const QString code = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
                // The price formula (10 + (p*7 + k*13) % 190) / 100 stays between 0.10 and 1.99.
                // For example, p = 3, k = 2 gives (10 + 47) / 100 = 0.57.
                if (!b.add({good + code, QStringLiteral("工序%1").arg(k + 1), good, code, QStringLiteral("规格%1").arg(p % 7),
                            QStringLiteral("类型%1").arg(p % 5), QStringLiteral("件"), (10 + (p * 7 + k * 13) % 190) / 100.0, 0},
                           error))
                    return fail();
            }
        }
        if (!b.flush(error))
            return fail();
    }
    QSqlQuery ids(db);
    // Records refer to processes as firstProcess + p. This relies on the processes just inserted
    // having consecutive ids from this minimum, in product-then-process order.
    ids.exec(QStringLiteral("select min(F_ID) from wg_WorkingProduct"));
    ids.next();
    const qint64 firstProcess = ids.value(0).toLongLong();
    // This is the number of process rows inserted above, so p below ranges over all of them.
    const int processes = s.products * s.processesPerProduct;
    {
        // The day count is inclusive: 2023-01-01 to 2024-12-31 gives 730 + 1 = 731.
        const int days = int(s.from.daysTo(s.to)) + 1;
        Batch b(db, QStringLiteral("insert into wg_ShengChanRec (F_datetime, F_ShengChanCode, F_EmpCode, F_EmpName, F_gxID, F_price, "
                                   "F_amount, F_totalprice, F_dept, F_Bank, F_EditDate, F_Mem) values "), 12);
        for (int i = 0; i < s.records; ++i) {
            // Records in date order, evenly over the range.
            const QString day = s.from.addDays(qint64(i) * days / qMax(1, s.records)).toString(Qt::ISODate);
            // bounded needs a positive bound, so this requires at least one employee and one
            // process.
            const int e = int(rng.bounded(s.employees));
            const int p = int(rng.bounded(processes));
            // Splits p into product p / processesPerProduct and process p % processesPerProduct
            // and repeats the process price formula, so each record carries its process's price.
            const double price = (10 + ((p / s.processesPerProduct) * 7 + (p % s.processesPerProduct) * 13) % 190) / 100.0;
            // bounded(90) yields 0..89, so amounts run from 10 to 99.
            const int amount = 10 + int(rng.bounded(90));
            // Every 500 consecutive records share one production code: records 0–499 get SC0 and
            // 500–999 get SC1.
            if (!b.add({day, QStringLiteral("SC%1").arg(i / 500), QStringLiteral("E%1").arg(e, 6, 10, QLatin1Char('0')), names[e],
                        firstProcess + p, price, amount, price * amount, depts[e % depts.size()], QString(), day, QString()},
                       error))
                return fail();
        }
        if (!b.flush(error))
            return fail();
    }
    {
        const int days = int(s.from.daysTo(s.to)) + 1;
        Batch b(db, QStringLiteral("insert into wg_EnterOut (F_Code, F_Name, F_Itemcode, F_ItemName, F_Type, F_EditDate, F_MakeDate, "
                                   "F_Maker, F_OperName, F_OperFlag, F_Price, F_Mem) values "), 12);
        for (int i = 0; i < s.entries; ++i) {
            const int e = int(rng.bounded(s.employees));
            // Every third entry (i = 0, 3, 6, ...) is a payable allowance under f_gz204 with
            // operator flag 1. The others are deductions under f_gz300 with flag -1. Amounts run
            // from 5 to 204.
            const bool payable = i % 3 == 0;
            const QString day = s.from.addDays(qint64(i) * days / qMax(1, s.entries)).toString(Qt::ISODate);
            if (!b.add({QStringLiteral("E%1").arg(e, 6, 10, QLatin1Char('0')), names[e], payable ? QStringLiteral("f_gz204") : QStringLiteral("f_gz300"),
                        payable ? QStringLiteral("其他津贴") : QStringLiteral("伙食费"), QString(), day, day, QStringLiteral("会计"),
                        QStringLiteral("admin"), payable ? 1 : -1, 5 + int(rng.bounded(200)), QString()},
                       error))
                return fail();
        }
        if (!b.flush(error))
            return fail();
    }
    // A failed commit still goes through fail, so the transaction is rolled back before returning.
    if (!db.commit()) {
        *error = db.lastError().text();
        return fail();
    }
    return true;
}
