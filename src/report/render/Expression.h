#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// What an expression may ask of the report being rendered.
class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant field(const QString &dataSet, const QString &field) const = 0;
    virtual double sum(const QString &dataSet, const QString &field) const = 0;
    virtual int count(const QString &dataSet) const = 0;
    virtual int page() const = 0;
    virtual int totalPages() const = 0;
    virtual int line() const = 0;
};

// The text of a text item: literal parts and [bracketed] expressions such as
// [sdbst."名称"], [SUM(sdbst."金额")], [LTU(SUM(sdbst."金额"))], [Page#] of [TotalPages#].
class TextExpression
{
public:
    struct Node;

    // Throws CoreError describing the first fault; nesting deeper than a few dozen levels is one.
    static TextExpression parse(const QString &text);
    // True when parse would succeed; the reason goes to error otherwise.
    static bool check(const QString &text, QString *error);

    bool isLiteral() const;
    // Every data-set field the text reads, as (data set, field) pairs, SUM arguments included.
    QList<std::pair<QString, QString>> fields() const;
    // Numbers are shown with numberFormat (plain when empty).
    QString evaluate(const ExpressionContext &context, const QString &numberFormat) const;

private:
    struct Segment
    {
        QString literal;
        std::shared_ptr<const Node> expression;
    };
    QList<Segment> m_segments;
};
