// Posts notes in a loop until the crash test kills it; prints "posting N" and "posted N" around each.
// The database is the program folder's file, or a server's when given a postgresql:// address.
#include "PostingScenario.h"

#include "core/db/Database.h"
#include "core/db/TransactionGuard.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: posting_crasher FOLDER|ADDRESS SEED\n");
        return 2;
    }
    const QString where = QString::fromLocal8Bit(argv[1]);
    const QSqlDatabase db = PostingScenario::open(where, QStringLiteral("crasher"));
    QRandomGenerator rng(QByteArray(argv[2]).toUInt());
    const QList<PostingScenario::Customer> customers = PostingScenario::customers(db);
    for (int i = 0;; ++i) {
        const PostingScenario::Customer &customer = customers.at(int(rng.bounded(customers.size())));
        {
            // Typing is one commit, so most of the child's time goes to postings, where kills matter.
            TransactionGuard typing(db);
            PostingScenario::typeLines(db, customer, rng);
            typing.commit();
        }
        const Posting::Request request = PostingScenario::requestFor(db, customer, rng);
        std::printf("posting %d\n", i);
        std::fflush(stdout);
        const bool print = rng.bounded(4) != 0;
        const Posting::Result r = print ? Posting::print(db, request) : Posting::save(db, request);
        if (r.outcome != Posting::Outcome::Done) {
            std::fprintf(stderr, "posting refused: %s\n", qPrintable(r.message));
            return 1;
        }
        std::printf("posted %d\n", i);
        std::fflush(stdout);
    }
}
