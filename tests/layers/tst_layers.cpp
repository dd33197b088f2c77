/*
 * Checks the layer rules by reading the source text rather than compiling it. lex splits a file
 * into code, with comments dropped and literals emptied, plus its string literals joined as the
 * compiler joins them; includes finds the directive lines; forbiddenQt builds the widget and
 * printing header list once from the installed Qt. layerFindings and sqlFindings turn one source
 * into Findings that carry line numbers, and describe prints them per file. The test class first
 * runs the scanners on small sources, then over src/core, src/report and src/ui. The ui run
 * honours an allow-list, and a third test checks that list names only existing files that still
 * hold SQL.
 */
#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// What the layers promise, read from the sources themselves: the widget-free libraries include no
// header of Qt's widget or printing modules (the list comes from the installed Qt, so <QWidget> and
// <QtWidgets/QWidget> are both caught) and nothing of the layers above them; the screens hold no SQL.
// The link side (no Widgets or PrintSupport among what core and report link) is checked by CMake.

namespace {

// One fault in a source: the 1-based line it sits on and a short text naming it, printed by
// describe as file:line: what.
struct Finding
{
    int line = 0;
    QString what;
};

// A string literal's text with escape backslashes removed, and the line on which its first piece
// starts.
struct Literal
{
    QString text;
    int line = 0;
};

// A C++ source split into its code (comments dropped, string literals emptied) and its string
// literals, adjacent ones joined as the compiler joins them.
struct Lexed
{
    QString code;
    QList<Literal> literals;
};

// Used by lex to tell a raw-string prefix (R, uR, u8R, LR, UR) from an identifier that merely ends
// in R, such as FOR"…".
bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Makes one pass over the characters. Every newline inside a comment or literal is copied into
// code, so a position in code lies on the same line as in the source and lineAt can be used on
// either. Unterminated comments or literals simply run to the end of the text.
Lexed lex(const QString &source)
{
    Lexed out;
    int line = 1;
    // Any non-blank character outside a comment, or a character literal, clears this; a comment or
    // whitespace between two literals does not.
    bool afterLiteral = false; // only blanks and comments since the last literal ended
    const qsizetype n = source.size();
    qsizetype i = 0;
    // A piece that follows a literal is appended to it and keeps the first piece's line, so
    // "SELECT a " "FROM b" becomes one literal "SELECT a FROM b". Each piece still puts "" into
    // code.
    const auto addLiteral = [&](const QString &text, int startLine) {
        if (afterLiteral && !out.literals.isEmpty())
            out.literals.last().text += text;
        else
            out.literals.append({text, startLine});
        // An empty pair of quotes stands where the literal was, so the code patterns in
        // sqlFindings never see a literal's contents.
        out.code += QStringLiteral("\"\"");
        afterLiteral = true;
    };
    while (i < n) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        // A line comment stops before its newline, so the plain branch below still counts that
        // line.
        if (c == u'/' && next == u'/') {
            while (i < n && source.at(i) != u'\n')
                ++i;
            continue;
        }
        // The newlines of a block comment stay in code, and the comment itself becomes a space so
        // that tokens on either side do not run together.
        if (c == u'/' && next == u'*') {
            i += 2;
            while (i < n && !(source.at(i) == u'*' && i + 1 < n && source.at(i + 1) == u'/')) {
                if (source.at(i) == u'\n') {
                    ++line;
                    out.code += u'\n';
                }
                ++i;
            }
            i += 2;
            out.code += u' ';
            continue;
        }
        // A quote right after R opens a raw string when R starts a token or follows one of u, 8, U
        // or L.
        if (c == u'"' && i > 0 && source.at(i - 1) == u'R'
            && (i < 2 || !isIdentifierChar(source.at(i - 2)) || QStringLiteral("u8UL").contains(source.at(i - 2)))) {
            const qsizetype open = source.indexOf(u'(', i);
            // The closing sequence is ')' plus the delimiter plus '"': for R"sql(CREATE TABLE t (a
            // TEXT))sql" it is )sql", and text becomes CREATE TABLE t (a TEXT).
            const QString end = u')' + source.mid(i + 1, open - i - 1) + u'"';
            const qsizetype close = source.indexOf(end, open);
            const QString text = source.mid(open + 1, (close < 0 ? n : close) - open - 1);
            const int startLine = line;
            line += int(text.count(u'\n'));
            for (qsizetype k = 0; k < text.count(u'\n'); ++k)
                out.code += u'\n';
            addLiteral(text, startLine);
            // Continues after the closing sequence, or at the end when none was found.
            i = close < 0 ? n : close + end.size();
            continue;
        }
        // An ordinary string. A backslash is dropped and the next character is kept as it is, so
        // \" does not end the literal and \n gives the letter n.
        if (c == u'"') {
            QString text;
            ++i;
            const int startLine = line;
            while (i < n && source.at(i) != u'"') {
                // A backslash that is the last character of the source is kept as a plain
                // character.
                const bool escaped = source.at(i) == u'\\' && i + 1 < n;
                if (escaped)
                    ++i;
                if (source.at(i) == u'\n') {
                    ++line;
                    out.code += u'\n';
                }
                // A backslash-newline continuation still counts the line but adds nothing to the
                // text.
                if (!escaped || source.at(i) != u'\n')
                    text += source.at(i);
                ++i;
            }
            // Steps over the closing quote.
            ++i;
            addLiteral(text, startLine);
            continue;
        }
        if (c == u'\'' && !(i > 0 && source.at(i - 1).isDigit())) {
            // A character literal; after a digit it is a digit separator (1'000).
            ++i;
            while (i < n && source.at(i) != u'\'' && source.at(i) != u'\n')
                i += source.at(i) == u'\\' ? 2 : 1;
            ++i;
            // The character literal becomes ' ' in code, so the test case '"' cannot open a
            // string, and it ends any literal joining.
            out.code += QStringLiteral("' '");
            afterLiteral = false;
            continue;
        }
        // Ordinary characters are copied as they are; any non-blank one stops the next literal
        // from joining the previous one.
        if (c == u'\n')
            ++line;
        else if (!c.isSpace())
            afterLiteral = false;
        out.code += c;
        ++i;
    }
    return out;
}

int lineAt(const QString &text, qsizetype position)
{
    // The line number is the count of newlines before position, plus one.
    return int(QStringView(text).left(position).count(u'\n')) + 1;
}

// Every #include of the text: its line and what it names.
QList<QPair<int, QString>> includes(const QString &text)
{
    // Allows blanks around '#' and both the <…> and "…" forms. ^ only matches at a line start, so
    // a line beginning with // is not matched.
    static const QRegularExpression directive(QStringLiteral(R"(^[ \t]*#[ \t]*include[ \t]*[<"]([^>"\n]+)[>"])"),
                                              QRegularExpression::MultilineOption);
    QList<QPair<int, QString>> found;
    for (const QRegularExpressionMatch &m : directive.globalMatch(text))
        found.append({lineAt(text, m.capturedStart()), m.captured(1).trimmed()});
    return found;
}

// The headers of Qt's widget modules (QtWidgets, QtSvgWidgets, …) and of QtPrintSupport, as installed.
struct ForbiddenQt
{
    QStringList modules;  // "QtWidgets", reached as <QtWidgets/…>
    QSet<QString> names;  // "QWidget", "qprinter.h", reached bare; names another module also has are left out
};

// Built on the first call and kept in a function-local static. Every Qt* folder under the
// installed headers is read: QtPrintSupport and any folder whose name ends in Widgets are
// forbidden, and the rest only feed elsewhere. A module folder also holds a file named after the
// module, so a bare <QtWidgets> is caught by names.
const ForbiddenQt &forbiddenQt()
{
    static const ForbiddenQt headers = [] {
        ForbiddenQt result;
        const QDir qt(QLibraryInfo::path(QLibraryInfo::HeadersPath));
        QSet<QString> elsewhere;
        for (const QString &module : qt.entryList({QStringLiteral("Qt*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const bool forbidden = module == QLatin1String("QtPrintSupport") || module.endsWith(QLatin1String("Widgets"));
            const QStringList files = QDir(qt.filePath(module)).entryList(QDir::Files);
            if (forbidden) {
                result.modules << module;
                for (const QString &file : files)
                    result.names.insert(file);
            } else {
                for (const QString &file : files)
                    elsewhere.insert(file);
            }
        }
        // Qt 6 keeps forwarding headers (qaction.h) in QtWidgets for classes that moved to QtGui.
        result.names.subtract(elsewhere);
        return result;
    }();
    return headers;
}

// What a widget-free source includes that it must not: a widget or printer header, or a header of
// a layer above it (the path prefixes in above).
QList<Finding> layerFindings(const QString &source, const QStringList &above)
{
    QList<Finding> findings;
    const ForbiddenQt &qt = forbiddenQt();
    for (const auto &[line, header] : includes(source)) {
        // For QtWidgets/private/qwidget_p.h the first section is QtWidgets, so private headers are
        // caught through the module list.
        const QString module = header.section(u'/', 0, 0);
        if (header.contains(u'/') && qt.modules.contains(module))
            findings.append({line, QStringLiteral("includes <%1> of %2").arg(header, module)});
        else if (!header.contains(u'/') && qt.names.contains(header))
            findings.append({line, QStringLiteral("includes <%1> of a widget or printing module").arg(header)});
        for (const QString &prefix : above) {
            if (header.startsWith(prefix))
                findings.append({line, QStringLiteral("includes \"%1\" of the layer above").arg(header)});
        }
    }
    return findings;
}

// SQL in a screen: statements in string literals, the SQL helpers and queries, transactions.
QList<Finding> sqlFindings(const QString &source)
{
    using QRE = QRegularExpression;
    static const QList<QRegularExpression> statements = {
        QRE(QStringLiteral(R"(\bSELECT\s)")),
        QRE(QStringLiteral(R"(\bselect\b.*\bfrom\b)"), QRE::CaseInsensitiveOption | QRE::DotMatchesEverythingOption),
        QRE(QStringLiteral(R"(\binsert\s+(or\s+\w+\s+)?into\b)"), QRE::CaseInsensitiveOption),
        QRE(QStringLiteral(R"(\bupdate\s+\S+\s+set\b)"), QRE::CaseInsensitiveOption),
        QRE(QStringLiteral(R"(\bdelete\s+from\b)"), QRE::CaseInsensitiveOption),
        QRE(QStringLiteral(R"(\b(create|drop|alter)\s+((temp|temporary|unique|virtual)\s+)*(table|index|view|trigger)\b)"),
            QRE::CaseInsensitiveOption),
        QRE(QStringLiteral(R"(\bPRAGMA\s)")),
    };
    static const QList<QRegularExpression> code = {
        QRE(QStringLiteral(R"(\bQSqlQuery\b)")),
        QRE(QStringLiteral(R"(\bTransactionGuard\b)")),
        QRE(QStringLiteral(R"(\bSql\s*::\s*(exec|execPrepared|prepare|scalar)\b)")),
        QRE(QStringLiteral(R"((\.|->)\s*(transaction|commit|rollback)\s*\(\s*\))")),
    };
    static const QStringList sqlHeaders = {QStringLiteral("core/db/TransactionGuard.h"),
                                           QStringLiteral("QSqlQuery"), QStringLiteral("QtSql/QSqlQuery"),
                                           QStringLiteral("qsqlquery.h"), QStringLiteral("QtSql/qsqlquery.h")};
    QList<Finding> findings;
    const Lexed lexed = lex(source);
    for (const Literal &literal : lexed.literals) {
        for (const QRegularExpression &pattern : statements) {
            // break stops the pattern loop, so a literal that matches several patterns is still
            // reported only once.
            if (pattern.match(literal.text).hasMatch()) {
                findings.append({literal.line, QStringLiteral("SQL text \"%1\"").arg(literal.text.simplified().left(60))});
                break;
            }
        }
    }
    // Include lines are judged by what they include, below.
    static const QRegularExpression directive(QStringLiteral(R"(^[ \t]*#[ \t]*include[^\n]*)"),
                                              QRegularExpression::MultilineOption);
    // Blanking each include line keeps #include <QSqlQuery> from also counting as a use of
    // QSqlQuery. The pattern stops before the newline, so every later line keeps its number.
    const QString statementsOnly = QString(lexed.code).replace(directive, QString());
    for (const QRegularExpression &pattern : code) {
        for (const QRegularExpressionMatch &m : pattern.globalMatch(statementsOnly))
            findings.append({lineAt(statementsOnly, m.capturedStart()), m.captured(0)});
    }
    // Headers are compared whole and exactly, so core/db/Sql.h is not in the list and passes, as
    // the test row sql headers expects.
    for (const auto &[line, header] : includes(source)) {
        if (sqlHeaders.contains(header))
            findings.append({line, QStringLiteral("includes %1").arg(header)});
    }
    return findings;
}

QString sourceRoot()
{
    // QINGHE_SOURCE_DIR has to be defined when this file is compiled; all paths below are resolved
    // against it.
    return QStringLiteral(QINGHE_SOURCE_DIR);
}

// The C++ files under a folder of the sources, as paths from the source root.
QStringList sourceFiles(const QString &folder)
{
    QStringList files;
    const QDir root(sourceRoot());
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.hpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

// An unreadable file yields an empty string and therefore no findings.
QString read(const QString &relativePath)
{
    QFile file(QDir(sourceRoot()).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Turns all the findings of one file into one fault entry, one line per finding.
QString describe(const QString &file, const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines << QStringLiteral("%1:%2: %3").arg(file).arg(f.line).arg(f.what);
    return lines.join(u'\n');
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private:
    static inline const QString allowListPath = QStringLiteral("tests/layers/ui-sql-allowlist.txt");

    // An unreadable list stops the whole run through qFatal. Text after '#' on a line is ignored,
    // blank entries are skipped, and entries must match sourceFiles paths exactly.
    static QSet<QString> allowList()
    {
        QFile listFile(QDir(sourceRoot()).filePath(allowListPath));
        if (!listFile.open(QIODevice::ReadOnly))
            qFatal("the allow-list %s cannot be read", qPrintable(allowListPath));
        QSet<QString> allowed;
        for (const QString &line : QString::fromUtf8(listFile.readAll()).split(u'\n')) {
            const QString entry = line.section(u'#', 0, 0).trimmed();
            if (!entry.isEmpty())
                allowed.insert(entry);
        }
        return allowed;
    }

    // One line per fault, since a long failure message is cut short.
    static void report(const QStringList &faults)
    {
        // The warnings come first and the single QVERIFY2 last, so every caller calls report as
        // its last step.
        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("faults in %1 file(s), listed above").arg(faults.size())));
    }

private slots:
    // The scanners themselves, on small sources: each kind of fault is seen, and lookalikes are not.
    void scannersSeeEachFault_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("layerFaults");
        QTest::addColumn<int>("sqlFaults");
        QTest::newRow("bare widget header") << "#include <QWidget>\n" << 1 << 0;
        QTest::newRow("module path") << "#include <QtWidgets/QWidget>\n" << 1 << 0;
        QTest::newRow("lower-case header in quotes") << "#  include \"qpushbutton.h\"\n" << 1 << 0;
        QTest::newRow("whole module") << "#include <QtWidgets>\n" << 1 << 0;
        QTest::newRow("printer") << "#include <QPrinter>\n#include <QtPrintSupport/qprintdialog.h>\n" << 2 << 0;
        QTest::newRow("private widget header") << "#include <QtWidgets/private/qwidget_p.h>\n" << 1 << 0;
        QTest::newRow("layer above") << "#include \"ui/widgets/DataGrid.h\"\n#include \"print/ReportPrinter.h\"\n" << 2 << 0;
        QTest::newRow("gui and moved classes") << "#include <QImage>\n#include <QAction>\n#include <qaction.h>\n" << 0 << 0;
        QTest::newRow("commented include") << "// #include <QWidget>\n" << 0 << 0;
        QTest::newRow("select") << "q(QStringLiteral(\"SELECT 用户 FROM usertable WHERE id = :id\"));" << 0 << 1;
        QTest::newRow("select over joined literals")
            << "QString s = QStringLiteral(\"SELECT DISTINCT 名称 \"\n    \"FROM zllb ORDER BY 1\");" << 0 << 1;
        QTest::newRow("insert, update, delete")
            << "a(\"INSERT INTO setlm (x) VALUES ('')\"); b(\"UPDATE 销货单位 SET 默认格式 = :n\"); c(\"delete from sp\");"
            << 0 << 3;
        QTest::newRow("raw string") << "auto s = R\"sql(CREATE TABLE t (a TEXT))sql\";" << 0 << 1;
        QTest::newRow("helper and guard")
            << "TransactionGuard guard(db);\nSql::exec(db, statement);\nSql::scalar(db, sql);\nguard.commit();" << 0 << 4;
        QTest::newRow("query object") << "QSqlQuery query(db);\ndb.transaction();" << 0 << 2;
        QTest::newRow("sql headers")
            << "#include \"core/db/TransactionGuard.h\"\n#include <QSqlQuery>\n#include \"core/db/Sql.h\"\n" << 0 << 2;
        QTest::newRow("captions and comments")
            << "// SELECT 客户 FROM cust\n/* UPDATE x SET y */ setText(QStringLiteral(\"选择客户\"));\n"
               "QSqlQueryModel model; QString t = \"Updated\"; char c = '\"'; int n = 1'000; Sql::toDouble(v);"
            << 0 << 0;
    }
    void scannersSeeEachFault()
    {
        QFETCH(QString, source);
        QFETCH(int, layerFaults);
        QFETCH(int, sqlFaults);
        QCOMPARE(layerFindings(source, {QStringLiteral("ui/"), QStringLiteral("print/")}).size(), layerFaults);
        QCOMPARE(sqlFindings(source).size(), sqlFaults);
    }

    void findingsNameTheLine()
    {
        const QList<Finding> findings = sqlFindings(QStringLiteral("int a;\n/* two\nlines */\nx(\"DELETE FROM shd\");\n"));
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().line, 4);
        QCOMPARE(layerFindings(QStringLiteral("\n\n#include <QLabel>\n"), {}).first().line, 3);
    }

    void widgetFreeLayersReachNoWidgetHeader_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("above");
        // Each layer lists as forbidden the path prefixes of every layer above it.
        QTest::newRow("core") << "src/core" << QStringList{"report/", "print/", "ui/", "app/"};
        QTest::newRow("report") << "src/report" << QStringList{"print/", "ui/", "app/"};
    }
    void widgetFreeLayersReachNoWidgetHeader()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, above);
        // A Qt without its widget headers would let every include pass.
        QVERIFY(forbiddenQt().names.contains(QStringLiteral("QWidget")));
        QVERIFY(forbiddenQt().names.contains(QStringLiteral("QPrinter")));
        const QStringList files = sourceFiles(folder);
        // Fewer than 21 files points to a wrong folder, which would let the check pass with
        // nothing read.
        QVERIFY2(files.size() > 20, qPrintable(folder));
        QStringList faults;
        for (const QString &file : files) {
            const QList<Finding> findings = layerFindings(read(file), above);
            if (!findings.isEmpty())
                faults << describe(file, findings);
        }
        report(faults);
    }

    // Screens show and forward; their SQL belongs in core. The files on the allow-list still hold
    // some while it moves out.
    void screensHoldNoSql()
    {
        const QSet<QString> allowed = allowList();
        const QStringList files = sourceFiles(QStringLiteral("src/ui"));
        QVERIFY(files.size() > 20);
        QStringList faults;
        for (const QString &file : files) {
            const QList<Finding> findings = sqlFindings(read(file));
            if (!findings.isEmpty() && !allowed.contains(file))
                faults << describe(file, findings);
        }
        report(faults);
    }

    // A screen leaves the allow-list as soon as it is clean, so that none can take up SQL again.
    void allowListNamesOnlyScreensWithSql()
    {
        QStringList faults;
        for (const QString &file : allowList()) {
            if (!QFileInfo::exists(QDir(sourceRoot()).filePath(file)))
                faults << QStringLiteral("%1 is on %2 but does not exist").arg(file, allowListPath);
            else if (sqlFindings(read(file)).isEmpty())
                faults << QStringLiteral("%1 holds no SQL any more: take it off %2").arg(file, allowListPath);
        }
        report(faults);
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
