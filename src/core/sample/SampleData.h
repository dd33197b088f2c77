#pragma once

#include <QSqlDatabase>
#include <functional>

// Realistic Chinese sample data (customers, products, orders, receipts, stored notes) for
// demonstrations and benchmarks. The same seed always gives the same data.
namespace SampleData {

struct Scale
{
    int products = 0;
    int customers = 0;
    int notes = 0;
    int maxLinesPerNote = 5;
    int orders = 0;
    int receipts = 0;

    static Scale demo() { return {60, 12, 40, 6, 6, 4}; }
    static Scale bench() { return {100000, 20000, 200000, 5, 10000, 5000}; }
};

// progress receives a percentage 0…100.
void generate(const QSqlDatabase &db, const Scale &scale, unsigned seed = 20261213,
              const std::function<void(int)> &progress = {});

} // namespace SampleData
