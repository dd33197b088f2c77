#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One customer in the tree: its name and row key, its sub-customers in table order.
struct CustomerNode
{
    int psid = 0;
    QString name;
    QList<CustomerNode> children;
};

// The customer tree of the main window: customers linked by fatherid (0 = top level).
namespace CustomerTree {

inline const QString deleteRefused = QStringLiteral("该客户下有下级客户,不能删除该客户");

// Depth first from the top, children in the order the table holds them.
QList<CustomerNode> build(const QSqlDatabase &db);

// The first leaf reached by following first children from the first top-level node.
std::optional<int> firstLeaf(const QList<CustomerNode> &roots);

// The node found in tree order, or nullptr.
const CustomerNode *findNode(const QList<CustomerNode> &roots, int psid);

struct SearchHit
{
    int psid = 0;
    QString name; // the found customer's name: the lines and the register follow it
};

// Lnode: the first customer whose code, name, address, telephone, mobile or pinyin (拼音 or
// 拼音首字母) contains the trimmed text; then the first node in tree order whose name contains
// that customer's name.
std::optional<SearchHit> search(const QSqlDatabase &db, const QList<CustomerNode> &roots, const QString &text);
// The statement search() runs: one pass over cust; every parameter is "%" + trimmed text + "%",
// but :pyr is null for text that cannot be in 拼音首字母.
QString searchStatement();

struct NewCustomer
{
    QString code, name, address, phone, mobile, contact, remark, fax;
    bool hidePrices = false; // 是否打印单价: "不打印单价、金额"
};

enum class Placement { Beside, Under }; // "新建客户" (s), "新建下属客户" (x)

// The new customer's psid; nullopt when the trimmed name is empty. Without a selected
// customer the new one is top-level. Throws CoreError naming the customer that already has the name.
std::optional<int> create(const QSqlDatabase &db, std::optional<int> selectedPsid, Placement placement,
                          const NewCustomer &customer);

// The new name for the customer and its working lines; other tables keep the old name.
// False (and nothing changed) when the trimmed name is empty; throws CoreError naming the
// customer that already has the new name.
bool rename(const QSqlDatabase &db, int psid, const QString &newName);

// Refused (false) while the customer has sub-customers; otherwise its prices, working lines and row go.
bool remove(const QSqlDatabase &db, int psid);

// A customer may move under any other customer but itself or one of its descendants.
bool canMove(const QSqlDatabase &db, int draggedPsid, int targetPsid);
// Throws CoreError when canMove says no.
void move(const QSqlDatabase &db, int draggedPsid, int targetPsid);

// "移出客户": to the top level, with its sub-customers still under it.
void moveOut(const QSqlDatabase &db, int psid);

} // namespace CustomerTree
