#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The real program's command line, with no display of any kind: the answers come before the
// toolkit needs one, and a plain start still goes on to look for it.
class TestCommandLine final : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

namespace {

constexpr int TimeoutMs = 60000;

QString program()
{
    return QStringLiteral(TINCTOR_PROGRAM);
}

QString usageLine()
{
    return QStringLiteral("Utilizzo: %1 [opzioni]").arg(program());
}

QString unknownOption(const char* name)
{
    return QStringLiteral("tinctor: Opzione sconosciuta '%1'. (tinctor --help mostra l'uso)")
        .arg(QLatin1String(name));
}

QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // The first line on standard output, or on standard error; the other stays empty, and an
    // error is one line alone.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("error");

    const QString version = QStringLiteral("Tinctor " TINCTOR_VERSION_TEXT);
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0 << version
                               << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << 0 << version << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usageLine()
                            << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usageLine() << QString();
    QTest::newRow("help wins over version")
        << QStringList{QStringLiteral("--version"), QStringLiteral("--help")} << 0 << usageLine()
        << QString();
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--colour")} << 2 << QString() << unknownOption("colour");
    // The toolkit is handed no argument: its own options are not taken either, and a display
    // named on the command line is never opened.
    QTest::newRow("toolkit's option")
        << QStringList{QStringLiteral("-display"), QStringLiteral(":99")} << 2 << QString()
        << unknownOption("display");
    QTest::newRow("a mistake beside --version")
        << QStringList{QStringLiteral("--version"), QStringLiteral("--nope")} << 2 << QString()
        << unknownOption("nope");
    QTest::newRow("an argument")
        << QStringList{QStringLiteral("rosso")} << 2 << QString()
        << QStringLiteral("tinctor: argomento inatteso 'rosso' (tinctor --help mostra l'uso)");
    // With nothing to answer the program starts, and needs a display as before.
    QTest::newRow("no argument") << QStringList{} << 1 << QString()
                                 << QStringLiteral("tinctor: cannot open a display: DISPLAY "
                                                   "is not set");
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, error);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    QProcess tinctor;
    tinctor.setProcessEnvironment(environment);
    tinctor.start(program(), arguments);
    QVERIFY2(tinctor.waitForFinished(TimeoutMs), "the program did not end");
    QCOMPARE(tinctor.exitStatus(), QProcess::NormalExit);
    const QStringList outLines = linesOf(tinctor.readAllStandardOutput());
    const QStringList errorLines = linesOf(tinctor.readAllStandardError());
    QCOMPARE(tinctor.exitCode(), status);
    QCOMPARE(outLines.value(0), out);
    QCOMPARE(errorLines.value(0), error);
    if (out.isEmpty())
        QCOMPARE(outLines.size(), 0);
    if (error.isEmpty())
        QCOMPARE(errorLines.size(), 0);
    else
        QCOMPARE(errorLines.size(), 1);
    if (out == usageLine()) {
        // Both options, in the parser's own layout.
        for (const char* option : {"  -h, --help ", "  -v, --version "})
            QVERIFY2(outLines.filter(QLatin1String(option)).size() == 1, option);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
