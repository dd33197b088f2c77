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
    int years = 3;  // the notes are spread evenly over this many years up to today

    static Scale demo() { return {60, 12, 40, 6, 6, 4}; }
    static Scale bench() { return {100000, 20000, 200000, 5, 10000, 5000}; }
    // A busy firm's tenth year: 300 notes a day, about 3.5 lines each, under 10,000 notes a month.
    static Scale large() { return {100000, 20000, 1000000, 6, 10000, 5000, 10}; }
};

// progress receives a percentage 0…100.
void generate(const QSqlDatabase &db, const Scale &scale, unsigned seed = 20261213,
              const std::function<void(int)> &progress = {});

} // namespace SampleData
