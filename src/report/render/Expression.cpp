/*
 * Turns a text item's template into segments: plain literals and bracketed expressions, each
 * expression parsed once by a recursive-descent Parser into an immutable tree of shared Nodes.
 * parse must run first; evaluate then walks each tree against an ExpressionContext and shows
 * numbers through NumberFormat, and fields walks the same trees to list data-set reads. Every
 * syntax fault is thrown as CoreError during parsing, so evaluation never fails on grammar.
 */
#include "report/render/Expression.h"

#include "core/common/AmountInWords.h"
#include "core/common/CoreError.h"
#include "report/template/NumberFormat.h"

#include <QDate>
#include <QTime>
#include <cmath>

// One struct serves every node kind, and only some members matter for each type: Number uses
// number; String uses text; Field uses text as the data set and field; Call and Variable hold an
// upper-cased name in text; Binary uses op and two children; Negate uses one child.
struct TextExpression::Node
{
    enum class Type { Number, String, Field, Call, Variable, Binary, Negate };
    Type type = Type::Number;
    double number = 0;
    QString text;      // string value, variable name, function name or data set name
    QString field;     // field name of a data-set field
    QChar op;          // binary operator
    QList<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const TextExpression::Node>;
using Node = TextExpression::Node;

// Each trip from parseAdditive through parseMultiplicative, parseUnary and parsePrimary into a
// parenthesis or call argument costs four levels, so seven nested levels fit and the eighth fails
// at depth 33.
constexpr int maxDepth = 32;
// Checked before each argument is appended, so a ninth argument is the one that fails.
constexpr int maxArguments = 8;

class Parser
{
public:
    explicit Parser(const QString &source) : m_source(source) {}

    // The whole bracket must be consumed; anything left over is reported with up to ten of its
    // characters.
    NodePtr parseAll()
    {
        NodePtr node = parseAdditive(0);
        skipSpaces();
        if (m_pos < m_source.size())
            fail(QStringLiteral("多余的字符“%1”").arg(m_source.mid(m_pos, 10)));
        return node;
    }

private:
    // Only the first 60 characters of the expression go into the message, so long expressions do
    // not flood it.
    [[noreturn]] void fail(const QString &why) const
    {
        throw CoreError(QStringLiteral("表达式 [%1] 有误：%2").arg(m_source.left(60), why));
    }

    void skipSpaces()
    {
        while (m_pos < m_source.size() && m_source.at(m_pos).isSpace())
            ++m_pos;
    }

    // Skips whitespace first, which is what lets spaces appear before any token.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_source.size() && m_source.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void enter(int depth) const
    {
        if (depth > maxDepth)
            fail(QStringLiteral("嵌套太深"));
    }

    NodePtr binary(QChar op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Binary;
        node->op = op;
        node->children = {left, right};
        return node;
    }

    // The loop makes + and - left-associative: "1-2-3" builds (1-2)-3 and gives -4.
    NodePtr parseAdditive(int depth)
    {
        enter(depth);
        NodePtr left = parseMultiplicative(depth + 1);
        for (;;) {
            if (take(u'+'))
                left = binary(u'+', left, parseMultiplicative(depth + 1));
            else if (take(u'-'))
                left = binary(u'-', left, parseMultiplicative(depth + 1));
            else
                return left;
        }
    }

    NodePtr parseMultiplicative(int depth)
    {
        enter(depth);
        NodePtr left = parseUnary(depth + 1);
        for (;;) {
            if (take(u'*'))
                left = binary(u'*', left, parseUnary(depth + 1));
            else if (take(u'/'))
                left = binary(u'/', left, parseUnary(depth + 1));
            else
                return left;
        }
    }

    // Unary minus binds tighter than * and /, so "-2*3" is (-2)*3; repeated minus signs nest one
    // Negate per sign, each costing a depth level.
    NodePtr parseUnary(int depth)
    {
        enter(depth);
        if (take(u'-')) {
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Negate;
            node->children = {parseUnary(depth + 1)};
            return node;
        }
        return parsePrimary(depth + 1);
    }

    static bool isIdentifierChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_';
    }

    // Called with the opening quote already consumed; a doubled quote inside is kept once, so
    // 'it''s' reads as it's, and a missing closing quote throws.
    QString readQuoted(QChar quote)
    {
        QString value;
        for (;;) {
            if (m_pos >= m_source.size())
                fail(QStringLiteral("引号不成对"));
            const QChar c = m_source.at(m_pos++);
            if (c == quote) {
                if (m_pos < m_source.size() && m_source.at(m_pos) == quote) {
                    value += quote; // a doubled quote stands for itself
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    NodePtr parsePrimary(int depth)
    {
        enter(depth);
        skipSpaces();
        if (m_pos >= m_source.size())
            fail(QStringLiteral("表达式不完整"));
        const QChar c = m_source.at(m_pos);
        auto node = std::make_shared<Node>();
        if (c == u'(') {
            ++m_pos;
            NodePtr inner = parseAdditive(depth + 1);
            if (!take(u')'))
                fail(QStringLiteral("缺少“)”"));
            return inner;
        }
        if (c == u'\'') {
            ++m_pos;
            node->type = Node::Type::String;
            node->text = readQuoted(u'\'');
            return node;
        }
        // Digits and dots are taken greedily and then converted, so "1.2.3" or a lone "." fails as
        // a bad number; there is no exponent or sign here, since minus is handled by parseUnary.
        if (c.isDigit() || c == u'.') {
            const qsizetype start = m_pos;
            while (m_pos < m_source.size() && (m_source.at(m_pos).isDigit() || m_source.at(m_pos) == u'.'))
                ++m_pos;
            bool ok = false;
            node->type = Node::Type::Number;
            node->number = m_source.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("数字有误"));
            return node;
        }
        // QChar::isLetterOrNumber is Unicode-aware, so identifiers may contain non-Latin letters;
        // a leading digit has already been taken as a number above.
        if (!isIdentifierChar(c))
            fail(QStringLiteral("无法识别“%1”").arg(c));
        const qsizetype start = m_pos;
        while (m_pos < m_source.size() && isIdentifierChar(m_source.at(m_pos)))
            ++m_pos;
        const QString name = m_source.mid(start, m_pos - start);
        // A name followed by a dot is a data-set field; the field is either double-quoted, which
        // allows any characters, or a bare identifier. The data-set name keeps its case, while
        // call and variable names are upper-cased.
        if (take(u'.')) {
            node->type = Node::Type::Field;
            node->text = name;
            skipSpaces();
            if (m_pos < m_source.size() && m_source.at(m_pos) == u'"') {
                ++m_pos;
                node->field = readQuoted(u'"');
            } else {
                const qsizetype fieldStart = m_pos;
                while (m_pos < m_source.size() && isIdentifierChar(m_source.at(m_pos)))
                    ++m_pos;
                node->field = m_source.mid(fieldStart, m_pos - fieldStart);
            }
            if (node->field.isEmpty())
                fail(QStringLiteral("缺少字段名"));
            return node;
        }
        if (take(u'(')) {
            node->type = Node::Type::Call;
            node->text = name.toUpper();
            // COUNT returns before checkCall, and its argument is stored as a String node holding
            // the set name, not as an evaluated expression.
            if (node->text == QLatin1String("COUNT")) {
                // COUNT takes the bare name of a data set.
                skipSpaces();
                const qsizetype setStart = m_pos;
                while (m_pos < m_source.size() && isIdentifierChar(m_source.at(m_pos)))
                    ++m_pos;
                auto setName = std::make_shared<Node>();
                setName->type = Node::Type::String;
                setName->text = m_source.mid(setStart, m_pos - setStart);
                if (setName->text.isEmpty() || !take(u')'))
                    fail(QStringLiteral("COUNT 需要一个数据集"));
                node->children = {setName};
                return node;
            }
            // An empty call such as "SUM()" leaves no children; checkCall then rejects it, which
            // is what lets evaluateNode read children.first() without a size check.
            if (!take(u')')) {
                do {
                    if (node->children.size() >= maxArguments)
                        fail(QStringLiteral("参数太多"));
                    node->children.append(parseAdditive(depth + 1));
                } while (take(u','));
                if (!take(u')'))
                    fail(QStringLiteral("缺少“)”"));
            }
            checkCall(*node);
            return node;
        }
        // The trailing '#' is optional, so "Page#" and "page" both become the PAGE variable.
        take(u'#');
        node->type = Node::Type::Variable;
        node->text = name.toUpper();
        static const QStringList variables = {QStringLiteral("PAGE"), QStringLiteral("TOTALPAGES"),
                                              QStringLiteral("LINE"), QStringLiteral("DATE"),
                                              QStringLiteral("TIME")};
        if (!variables.contains(node->text))
            fail(QStringLiteral("未知的变量“%1”").arg(name));
        return node;
    }

    // Any name other than SUM and LTU is rejected here, so at evaluation a Call node is only ever
    // SUM, COUNT or LTU.
    void checkCall(const Node &node) const
    {
        const auto isField = [](const NodePtr &child) { return child->type == Node::Type::Field; };
        if (node.text == QLatin1String("SUM")) {
            if (node.children.size() != 1 || !isField(node.children.first()))
                fail(QStringLiteral("SUM 需要一个字段"));
        } else if (node.text == QLatin1String("LTU")) {
            if (node.children.size() != 1)
                fail(QStringLiteral("LTU 需要一个金额"));
        } else {
            fail(QStringLiteral("未知的函数“%1”").arg(node.text));
        }
    }

    const QString m_source;
    qsizetype m_pos = 0;
};

// Only these numeric types count; strings holding digits and booleans do not, which decides both
// formatting in display and whether '+' concatenates.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Anything that does not convert, and NaN or infinity, becomes 0: "abc" gives 0, the string "12"
// gives 12.
double toNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

// The spelled-out words are made from the magnitude, with a negative prefix added for amounts
// below zero.
QString amountInCapitals(double amount)
{
    if (amount < 0)
        return QStringLiteral("负") + AmountInWords::of(-amount);
    return AmountInWords::of(amount);
}

// DATE and TIME read the clock on every evaluation; any Variable that falls through the earlier
// checks is TIME, since the parser admits only the five listed names.
QVariant evaluateNode(const Node &node, const ExpressionContext &context)
{
    switch (node.type) {
    case Node::Type::Number:
        return node.number;
    case Node::Type::String:
        return node.text;
    case Node::Type::Field:
        return context.field(node.text, node.field);
    case Node::Type::Variable:
        if (node.text == QLatin1String("PAGE"))
            return context.page();
        if (node.text == QLatin1String("TOTALPAGES"))
            return context.totalPages();
        if (node.text == QLatin1String("LINE"))
            return context.line();
        if (node.text == QLatin1String("DATE"))
            return QDate::currentDate().toString(Qt::ISODate);
        return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    case Node::Type::Negate:
        return -toNumber(evaluateNode(*node.children.first(), context));
    case Node::Type::Binary: {
        const QVariant left = evaluateNode(*node.children.at(0), context);
        const QVariant right = evaluateNode(*node.children.at(1), context);
        // '+' joins text when at least one side is a string and the sides are not both numbers:
        // 'No. ' + 5 gives "No. 5", and two string fields "1" and "2" give "12", not 3. A null
        // plus a number goes down the numeric path with the null as 0.
        if (node.op == u'+' && (!isNumber(left) || !isNumber(right))
            && (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString))
            return left.toString() + right.toString();
        const double a = toNumber(left);
        const double b = toNumber(right);
        if (node.op == u'+')
            return a + b;
        if (node.op == u'-')
            return a - b;
        if (node.op == u'*')
            return a * b;
        // Division by zero gives 0 instead of infinity.
        return b == 0 ? 0.0 : a / b;
    }
    case Node::Type::Call: {
        const Node &argument = *node.children.first();
        if (node.text == QLatin1String("SUM"))
            return context.sum(argument.text, argument.field);
        if (node.text == QLatin1String("COUNT"))
            return context.count(argument.text);
        // Reached only for LTU; the argument is evaluated and forced to a number first.
        return amountInCapitals(toNumber(evaluateNode(argument, context)));
    }
    }
    return {};
}

// A null value, such as a field of a data set the context does not know, shows as empty text; only
// values isNumber accepts go through NumberFormat.
QString display(const QVariant &value, const QString &numberFormat)
{
    if (value.isNull())
        return QString();
    if (isNumber(value)) {
        if (numberFormat.isEmpty())
            return NumberFormat::plain(value.toDouble());
        return NumberFormat::apply(value.toDouble(), numberFormat);
    }
    return value.toString();
}

// Position of the ']' closing a bracket opened just before start, minding quoted names.
qsizetype closingBracket(const QString &text, qsizetype start)
{
    QChar quote;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a ']' is ignored until the same quote character returns; a doubled quote
        // just toggles off and on again.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u']') {
            return i;
        }
    }
    return -1;
}

} // namespace

// A '[' without a matching ']' throws; there is no escape for a literal '['. For "Page [Page#] of
// [TotalPages#]" the result is the literal "Page ", an expression, the literal " of ", and an
// expression.
TextExpression TextExpression::parse(const QString &text)
{
    TextExpression result;
    qsizetype pos = 0;
    QString literal;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0) {
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, open - pos);
        const qsizetype close = closingBracket(text, open + 1);
        if (close < 0)
            throw CoreError(QStringLiteral("表达式缺少“]”：%1").arg(text.mid(open, 60)));
        if (!literal.isEmpty()) {
            result.m_segments.append({literal, nullptr});
            literal.clear();
        }
        Parser parser(text.mid(open + 1, close - open - 1));
        result.m_segments.append({QString(), parser.parseAll()});
        pos = close + 1;
    }
    if (!literal.isEmpty())
        result.m_segments.append({literal, nullptr});
    return result;
}

// Only CoreError is caught; error may be null when just the yes-or-no answer is wanted.
bool TextExpression::check(const QString &text, QString *error)
{
    try {
        parse(text);
        return true;
    } catch (const CoreError &e) {
        if (error)
            *error = e.userMessage();
        return false;
    }
}

bool TextExpression::isLiteral() const
{
    for (const Segment &segment : m_segments) {
        if (segment.expression)
            return false;
    }
    return true;
}

// Depth-first, in source order, with duplicates kept; COUNT's set name is a String node, so it is
// never listed.
static void collectFields(const Node &node, QList<std::pair<QString, QString>> &out)
{
    if (node.type == Node::Type::Field)
        out.append({node.text, node.field});
    for (const NodePtr &child : node.children)
        collectFields(*child, out);
}

QList<std::pair<QString, QString>> TextExpression::fields() const
{
    QList<std::pair<QString, QString>> out;
    for (const Segment &segment : m_segments) {
        if (segment.expression)
            collectFields(*segment.expression, out);
    }
    return out;
}

// The same numberFormat applies to every numeric segment in the text.
QString TextExpression::evaluate(const ExpressionContext &context, const QString &numberFormat) const
{
    QString out;
    for (const Segment &segment : m_segments) {
        if (segment.expression)
            out += display(evaluateNode(*segment.expression, context), numberFormat);
        else
            out += segment.literal;
    }
    return out;
}
