#pragma once

#include "core/orders/DocumentTables.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// The operations on one document type (orders, receipts) that write at once, each whole or not at
// all. An approved document refuses every change: editing, its lines, the pickers, quick input,
// import and deletion.
class Documents
{
public:
    Documents(const QSqlDatabase &db, const DocumentTables &tables);

    const DocumentTables &tables() const { return m_tables; }

    enum class Change { Edit, Lines, Delete };
    // Why the stored document may not change this way, or nothing. An unknown number may change.
    std::optional<QString> refusal(const QString &number, Change change) const;
    bool isApproved(const QString &number) const;

    // The header row (empty map when there is none) and the lines in id order.
    QVariantMap header(const QString &number) const;
    QVariantMap headerById(const QVariant &id) const;
    QList<QVariantMap> lines(const QString &number) const;
    double linesTotal(const QString &number) const;

    // "增加": stores a new header at once under the next number, dated today, so two clerks never
    // take the same number and lines always belong to a stored header. Returns the number; an empty
    // number (the highest was typed by hand) is stored empty for the clerk to fill.
    struct Created
    {
        QString number;
        QVariant id;
    };
    Created create(const QDate &today);

    // Writes the header's edited columns (id = its ID). A changed 订单号 takes the lines along; a
    // number another header has is refused. withAmount sets 订单金额 to the sum of the lines.
    // An approved header takes only a change of 状态 (which approve/withdrawApproval make).
    void saveHeader(const QVariant &id, const QVariantMap &values, bool withAmount);

    // "审核": 状态 becomes 已审核 (no right needed). "取消审核": needs the type's right; the
    // refusal is thrown as CoreError. Both run onApproval in their transaction.
    // writePending runs first inside the same transaction (the screen's lines still being edited),
    // so a failure anywhere leaves lines, header, products and stock as they were.
    void approve(const QString &number, const std::function<void()> &writePending = {});
    void withdrawApproval(const QString &number, const QString &userRight);

    // "删除": the header and every line of the number go together, after the question.
    void remove(const QString &number);
    // "全部删除": every line of the number.
    void removeLines(const QString &number);

    // 金额 of a line: 数量 × 单价 × 折扣 / 100 (no 折扣: 100), to two decimals; empty counts as 0.
    static double lineAmount(const QVariant &quantity, const QVariant &price, const QVariant &discount);

    // Quick input onto the document: the product whose code or barcode is exactly text, else the
    // first product whose code, barcode, name or pinyin/five-stroke codes contain it. Adds the
    // quantity (empty: 1) to the document's line of that product, or appends a line at price level 1
    // (receipts: at the product's 进价).
    // Returns the line's ID, or nothing when no product was found. CoreError for a quantity that is
    // not a number or an approved document.
    struct QuickResult
    {
        QVariant lineId;
        bool added = false; // a new line (false: added to an existing one)
    };
    std::optional<QuickResult> quickInput(const QString &number, const QString &text, const QString &quantityText);


    // The party's code (客户编号) by its name; empty when there is none.
    QString partyCode(const QString &partyName) const;

    // Appends the values as a line of the number (the line model's "增加" writes through its own batch).
    QVariant insertLine(const QString &number, const QVariantMap &values);

    // What a line stores for a column: a product code (产品编号) without the spaces typed around it,
    // since stock, the pickers and notes find a product by its exact code; other values as given.
    static QVariant storedLineValue(const QString &column, const QVariant &value);

private:
    QSqlDatabase m_db;
    DocumentTables m_tables;
};
