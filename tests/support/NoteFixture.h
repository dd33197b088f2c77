#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Stored notes, products, order and receipt lines written straight into a test database.
namespace NoteFixture {

struct Line
{
    QString code;
    QVariant quantity;
    QString order;    // xdd.订单号 the line came from
    QString receipt;  // cginD.订单号 the line came from
    QVariant price = 1.0;
    QVariant loose;   // 散数
    QVariant perUnit; // 单位数量
};

void product(const QSqlDatabase &db, const QString &code, double stock);
void orderLine(const QSqlDatabase &db, const QString &orderNo, const QString &code, double quantity,
               double delivered = 0);
void receiptLine(const QSqlDatabase &db, const QString &receiptNo, const QString &code, double quantity,
                 double delivered = 0);

// A stored note with its lines; extra header columns may be given. Returns its psid.
qint64 note(const QSqlDatabase &db, const QString &number, const QString &customer, const QString &status,
            const QList<Line> &lines = {}, const QVariantMap &header = {});

double stock(const QSqlDatabase &db, const QString &code);
double delivered(const QSqlDatabase &db, const QString &table, const QString &docNo, const QString &code);
double remaining(const QSqlDatabase &db, const QString &table, const QString &docNo, const QString &code);
QVariant column(const QSqlDatabase &db, qint64 psid, const QString &column);
int count(const QSqlDatabase &db, const QString &sql);

} // namespace NoteFixture
