// One clerk posting notes against a shared database, as the two-clerks test starts two of them:
//   clerk_poster FOLDER|postgresql://… SEED NOTES
// Prints "posted N" at the end; a note refused for a reason a clerk would meet with a colleague at work
// (the number or the balance moved, the lines taken with the colleague's note) is tried again.
#include "PostingScenario.h"

#include "core/common/CoreError.h"
#include "core/db/Database.h"
#include "core/db/TransactionGuard.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: clerk_poster FOLDER|ADDRESS SEED NOTES\n");
        return 2;
    }
    try {
        const QString where = QString::fromLocal8Bit(argv[1]);
        const QSqlDatabase db = PostingScenario::open(where, QStringLiteral("clerk"));
        QRandomGenerator rng(QByteArray(argv[2]).toUInt());
        const int wanted = QByteArray(argv[3]).toInt();
        const QList<PostingScenario::Customer> customers = PostingScenario::customers(db);
        int posted = 0;
        int retries = 0;
        while (posted < wanted) {
            const PostingScenario::Customer &customer = customers.at(int(rng.bounded(customers.size())));
            {
                TransactionGuard typing(db);
                PostingScenario::typeLines(db, customer, rng);
                typing.commit();
            }
            for (;;) {
                // The page as the clerk sees it: the balance shown, the box left as shown.
                Posting::Request request = PostingScenario::requestFor(db, customer, rng);
                request.balanceKnown = true;
                request.balanceShown = request.broughtForward;
                const Posting::Result r = Posting::print(db, request);
                if (r.outcome == Posting::Outcome::Done) {
                    ++posted;
                    break;
                }
                if (r.message == Posting::noLines)
                    break; // the colleague's note took this customer's lines
                if (r.outcome != Posting::Outcome::NumberTaken && !r.message.startsWith(Posting::balanceMoved.left(10))) {
                    std::fprintf(stderr, "posting refused: %s\n", qPrintable(r.message));
                    return 1;
                }
                ++retries;
            }
        }
        std::printf("posted %d, tried again %d times\n", posted, retries);
    } catch (const CoreError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.userMessage()));
        return 1;
    }
    return 0;
}
