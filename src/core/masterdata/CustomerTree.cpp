/*
 * Builds the customer tree from cust in memory and changes the tree in the database. Creating,
 * renaming, deleting and moving each run in their own transaction through TransactionGuard;
 * moveOut is the one exception. findNode, firstLeaf and search walk the list that build() returns,
 * while canMove reads parents from the table itself. Working lines and prices may be tied to a
 * customer only by name, so rename and remove carry those rows along only when no other customer
 * shares the name.
 */
#include "core/masterdata/CustomerTree.h"

#include "core/common/CoreError.h"
#include "core/common/PinyinInitials.h"
#include "core/common/ReadingInitials.h"
#include "core/masterdata/CustomerNames.h"
#include "core/db/Sql.h"
#include "core/db/TransactionGuard.h"

#include <QHash>
#include <QSet>

namespace CustomerTree {

namespace {

struct Row
{
    int psid;
    QString name;
};

// A row joins the tree at most once, so a fatherid cycle cannot recurse for ever. Rows whose
// parents never lead back to 0, through a cycle or a parent row that does not exist, are never
// reached and stay out of the tree.
void attachChildren(CustomerNode &node, const QHash<int, QList<Row>> &byParent, QSet<int> &placed)
{
    for (const Row &row : byParent.value(node.psid)) {
        if (placed.contains(row.psid))
            continue;
        placed.insert(row.psid);
        CustomerNode child{row.psid, row.name, {}};
        attachChildren(child, byParent, placed);
        node.children.append(child);
    }
}

// Depth first, a node before its children. contains() is a substring test, so a node named 华南五金店
// that comes earlier in tree order wins over the customer 华南五金 itself.
const CustomerNode *firstContaining(const QList<CustomerNode> &nodes, const QString &name)
{
    for (const CustomerNode &node : nodes) {
        if (node.name.contains(name))
            return &node;
        if (const CustomerNode *found = firstContaining(node.children, name))
            return found;
    }
    return nullptr;
}

// Lines and prices reached by name alone belong to this customer only when no other has the name.
bool nameIsOwn(const QSqlDatabase &db, const QVariant &name, int psid)
{
    return !CustomerNames::holder(db, name.toString(), psid).has_value();
}

QVariant parentOf(const QSqlDatabase &db, int psid)
{
    // COALESCE turns a null fatherid into 0 (top level); the result is null only when there is no
    // row with that psid.
    return Sql::scalar(db, QStringLiteral("SELECT COALESCE(fatherid, 0) FROM cust WHERE psid = :psid"), {{":psid", psid}});
}

} // namespace

QList<CustomerNode> build(const QSqlDatabase &db)
{
    // One read of the table, then the recursive walk in memory: a big customer list builds at once.
    QSqlQuery query = Sql::exec(db, QStringLiteral("SELECT psid, COALESCE(fatherid, 0), 客户名称 FROM cust ORDER BY psid"));
    QHash<int, QList<Row>> byParent;
    while (query.next())
        byParent[query.value(1).toInt()].append(Row{query.value(0).toInt(), query.value(2).toString()});
    CustomerNode top;
    QSet<int> placed;
    attachChildren(top, byParent, placed);
    // The top node stands for fatherid 0 and is dropped: its children are the top-level customers.
    return top.children;
}

std::optional<int> firstLeaf(const QList<CustomerNode> &roots)
{
    if (roots.isEmpty())
        return std::nullopt;
    const CustomerNode *node = &roots.first();
    while (!node->children.isEmpty())
        node = &node->children.first();
    return node->psid;
}

const CustomerNode *findNode(const QList<CustomerNode> &roots, int psid)
{
    for (const CustomerNode &node : roots) {
        if (node.psid == psid)
            return &node;
        if (const CustomerNode *found = findNode(node.children, psid))
            return found;
    }
    return nullptr;
}

QString searchStatement()
{
    // 拼音首字母 beside 拼音: a name is found by the initials of its readings too (鑫 → x, 学 → x).
    return QStringLiteral("SELECT 客户名称 FROM cust WHERE 客户编号 LIKE :bh OR 客户名称 LIKE :mc "
                          "OR 送货地址 LIKE :dz OR 联系电话 LIKE :dh OR 手机 LIKE :sj OR 拼音 LIKE :py "
                          "OR 拼音首字母 LIKE :pyr ORDER BY psid LIMIT 1");
}

std::optional<SearchHit> search(const QSqlDatabase &db, const QList<CustomerNode> &roots, const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty text gives "%%", which matches any row with a non-null code, name, address, phone,
    // mobile or pinyin, so the lowest psid among those is found.
    const QString pattern = u'%' + trimmed + u'%';
    const QString name = Sql::scalar(db, searchStatement(),
                                     {{":bh", pattern}, {":mc", pattern}, {":dz", pattern}, {":dh", pattern},
                                      {":sj", pattern}, {":py", pattern},
                                      {":pyr", ReadingInitials::canContain(trimmed) ? QVariant(pattern) : QVariant()}})
                             .toString();
    // An empty name is contained in nothing: no match leaves the selection alone.
    if (name.isEmpty())
        return std::nullopt;
    // The SQL answers only with a name, so the node is looked up again in the tree by that name.
    const CustomerNode *node = firstContaining(roots, name);
    // A customer absent from the tree (see attachChildren) gives no hit.
    if (!node)
        return std::nullopt;
    return SearchHit{node->psid, name};
}

std::optional<int> create(const QSqlDatabase &db, std::optional<int> selectedPsid, Placement placement,
                          const NewCustomer &customer)
{
    const QString name = CustomerNames::cleaned(customer.name);
    if (name.isEmpty())
        return std::nullopt;
    TransactionGuard guard(db);
    // The check runs inside the transaction, so the check and the insert are written together.
    CustomerNames::requireFree(db, name);
    QVariant parent = 0;
    if (selectedPsid)
        parent = placement == Placement::Under ? QVariant(*selectedPsid) : parentOf(db, *selectedPsid);
    // parentOf() is null when the selected psid has no row, and the new customer then goes to the
    // top level.
    if (parent.isNull())
        parent = 0;
    QSqlQuery insert = Sql::exec(db,
                                 QStringLiteral("INSERT INTO cust (fatherid, 客户名称, 客户编号, 送货地址, 联系人, 联系电话, 传真, "
                                                "手机, 备注, 是否打印单价, 拼音, 拼音首字母) "
                                                "VALUES (:fid, :mc, :bh, :dz, :lxr, :dh, :cz, :sj, :bz, :dj, :py, :pyr)"),
                                 {{":fid", parent},
                                  {":mc", name},
                                  {":bh", customer.code},
                                  {":dz", customer.address},
                                  {":lxr", customer.contact},
                                  {":dh", customer.phone},
                                  {":cz", customer.fax},
                                  {":sj", customer.mobile},
                                  {":bz", customer.remark},
                                  {":dj", customer.hidePrices ? 1 : 0},
                                  {":py", PinyinInitials::of(name)},
                                  {":pyr", ReadingInitials::of(name)}});
    const int psid = insert.lastInsertId().toInt();
    guard.commit();
    return psid;
}

bool rename(const QSqlDatabase &db, int psid, const QString &newName)
{
    const QString name = CustomerNames::cleaned(newName);
    if (name.isEmpty())
        return false;
    TransactionGuard guard(db);
    CustomerNames::requireFree(db, name, psid);
    const QVariant oldName = Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :psid"), {{":psid", psid}});
    // Example: customers 7 and 9 are both named A and 7 is renamed. Since 9 still has A,
    // ownedByName is false and only lines keyed to psid 7 follow, while unkeyed A lines stay.
    // Unkeyed lines that do go along are given psid, so later renames find them by key.
    const bool ownedByName = nameIsOwn(db, oldName, psid);
    // The pinyin columns are refreshed together with the name, so search() keeps finding the
    // customer by them.
    Sql::exec(db, QStringLiteral("UPDATE cust SET 客户名称 = :mc, 拼音 = :py, 拼音首字母 = :pyr WHERE psid = :psid"),
              {{":mc", name}, {":py", PinyinInitials::of(name)}, {":pyr", ReadingInitials::of(name)}, {":psid", psid}});
    // Lines added without the customer's key go along by the old name, so none are left behind;
    // while another customer still has that name they may be its lines, and stay.
    Sql::exec(db, QStringLiteral("UPDATE cust_sp SET 客户名称 = :mc, psid = :psid "
                                 "WHERE psid = :key OR (psid IS NULL AND 客户名称 = :old AND :byname = 1)"),
              {{":mc", name}, {":psid", psid}, {":key", psid}, {":old", oldName}, {":byname", ownedByName ? 1 : 0}});
    guard.commit();
    return true;
}

bool remove(const QSqlDatabase &db, int psid)
{
    TransactionGuard guard(db);
    // Any child row refuses the delete before anything is removed.
    if (!Sql::scalar(db, QStringLiteral("SELECT 1 FROM cust WHERE fatherid = :psid LIMIT 1"), {{":psid", psid}}).isNull())
        return false;
    const QVariant name = Sql::scalar(db, QStringLiteral("SELECT 客户名称 FROM cust WHERE psid = :psid"), {{":psid", psid}});
    // Prices and unkeyed lines are found by name: another customer of the same name keeps them.
    const bool ownedByName = nameIsOwn(db, name, psid);
    if (ownedByName)
        Sql::exec(db, QStringLiteral("DELETE FROM khdj WHERE 客户名称 = :khmc"), {{":khmc", name}});
    Sql::exec(db, QStringLiteral("DELETE FROM cust_sp WHERE psid = :psid OR (psid IS NULL AND 客户名称 = :khmc AND :byname = 1)"),
              {{":psid", psid}, {":khmc", name}, {":byname", ownedByName ? 1 : 0}});
    // The customer's own row is deleted last, after the rows found through its name.
    Sql::exec(db, QStringLiteral("DELETE FROM cust WHERE psid = :psid"), {{":psid", psid}});
    guard.commit();
    return true;
}

bool canMove(const QSqlDatabase &db, int draggedPsid, int targetPsid)
{
    // Walk up from the target: meeting the dragged customer means the target lies in its subtree.
    QSet<int> seen;
    int current = targetPsid;
    // seen stops the walk on a fatherid cycle, and 0 ends it at the top level. Dropping a customer
    // onto itself fails at once, because the target is then the dragged one.
    while (current != 0 && !seen.contains(current)) {
        if (current == draggedPsid)
            return false;
        seen.insert(current);
        const QVariant parent = parentOf(db, current);
        // There is no row for current, so the chain ends here and the move is allowed.
        if (parent.isNull())
            break;
        // Example: dragging 5 onto 12, whose parent is 8 and whose grandparent is 5, makes the
        // walk meet 5 and refuse.
        current = parent.toInt();
    }
    return true;
}

void move(const QSqlDatabase &db, int draggedPsid, int targetPsid)
{
    TransactionGuard guard(db);
    // canMove runs inside the transaction, so the parents it reads are the ones the update is
    // written against.
    if (!canMove(db, draggedPsid, targetPsid))
        throw CoreError(QStringLiteral("不能把客户移到它自己或它的下级客户下面。"));
    Sql::exec(db, QStringLiteral("UPDATE cust SET fatherid = :fid WHERE psid = :psid"),
              {{":fid", targetPsid}, {":psid", draggedPsid}});
    guard.commit();
}

void moveOut(const QSqlDatabase &db, int psid)
{
    // One statement and no check: a customer moved to the top level cannot end up inside its own
    // subtree, and its children keep their fatherid.
    Sql::exec(db, QStringLiteral("UPDATE cust SET fatherid = 0 WHERE psid = :psid"), {{":psid", psid}});
}

} // namespace CustomerTree
