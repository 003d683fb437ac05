#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Synthetic data of a stated size for the benchmarks: employees, products
// with processes, piecework records spread over a date range, payable and
// deduction entries. Deterministic for a given size.
struct DataGenSize
{
    int employees = 1000;
    int products = 50;
    int processesPerProduct = 10;
    int records = 100000;
    int entries = 10000;
    QDate from = QDate(2023, 1, 1);
    QDate to = QDate(2024, 12, 31);
};

bool GenerateData(QSqlDatabase db, const DataGenSize &size, QString *error);
