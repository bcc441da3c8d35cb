// The Windows back end run for real: the cross-built probe (samplercheck.exe) under Wine on a
// private X server, where Wine's GetCursorPos, GetDC and GetPixel read the X pointer and root.
// Known colours are painted on the root and the pointer is moved with real X input; the raw
// calls and the back end must both read exactly the pixel under it, to the last column.

#include "xsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tinctor::e2e;

namespace {

// Debian installs the 64-bit loader outside PATH.
QString wineLoader()
{
    for (const char* name : {"wine64", "wine"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QStandardPaths::findExecutable(QStringLiteral("wine64"),
                                          {QStringLiteral("/usr/lib/wine")});
}

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr qint64 Red = 0x0000FF; // sampled colours keep red in the lowest byte
constexpr qint64 Blue = 0xFF0000;
// Each wait below ends at the event it waits for: the probe's answer, or the probe's end. These
// bounds only keep a hung Wine from holding the test until CTest kills it without a word; they
// are not a guess at speed. The first start makes the private prefix (wineboot), which on a busy
// machine, or with the test itself built with the sanitizers, can take a minute or more: that wait
// gets most of the test's 180 s.
constexpr int PrefixMadeMs = 150000;
constexpr int AnswerMs = 60000;

} // namespace

class TestWindowsSamplerWine final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsThePixelUnderThePointer_data();
    void readsThePixelUnderThePointer();
    void failsOffTheScreen_data();
    void failsOffTheScreen();

private:
    QList<QByteArray> ask(const QByteArray& request);
    QList<QByteArray> answerTo(const QByteArray& tag, int boundMs);
    bool paint(const QString& root) const;
    QStringList wineEnvironment() const;

    XSession m_session{{QSize(ScreenWidth, ScreenHeight), false}};
    QTemporaryDir m_prefix;
    QProcess* m_probe = nullptr;
    quint64 m_lastTag = 0; // @0 is the probe's "ready"
};

QStringList TestWindowsSamplerWine::wineEnvironment() const
{
    // No first-run downloads of Wine's .NET and browser engines, and no debug chatter.
    return {QStringLiteral("WINEPREFIX=") + m_prefix.path(), QStringLiteral("WINEDEBUG=-all"),
            QStringLiteral("WINEDLLOVERRIDES=mscoree=;mshtml=")};
}

void TestWindowsSamplerWine::initTestCase()
{
    QVERIFY2(m_session.isReady(), qPrintable(m_session.errorString()));
    QVERIFY(m_prefix.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(WINDOWS_PROBE)), "the cross-built probe is missing");
    m_probe = &m_session.startClient(wineLoader(), {.arguments = {QStringLiteral(WINDOWS_PROBE)},
                                                    .environment = wineEnvironment()});
    QVERIFY2(m_probe->waitForStarted(), qPrintable(m_probe->errorString()));
    QCOMPARE(answerTo("@0", PrefixMadeMs), (QList<QByteArray>{"ready"}));
}

void TestWindowsSamplerWine::cleanupTestCase()
{
    if (m_probe != nullptr) {
        m_probe->closeWriteChannel();
        m_probe->waitForFinished(5000);
    }
    // Wine's server outlives its last client for a while; it must not outlive the prefix.
    m_session.run(QFileInfo(wineLoader()).dir().filePath(QStringLiteral("wineserver")),
                  {QStringLiteral("-k")}, wineEnvironment());
}

// The fields after the tag of the first line that carries it. Lines without it are passed over:
// Wine's own words, or the answer to a question whose asker stopped waiting. Empty when the probe
// ends or stays silent past the bound.
QList<QByteArray> TestWindowsSamplerWine::answerTo(const QByteArray& tag, int boundMs)
{
    QDeadlineTimer bound(boundMs);
    for (;;) {
        while (m_probe->canReadLine()) {
            QList<QByteArray> fields = m_probe->readLine().trimmed().split(' ');
            if (fields.value(0) == tag) {
                fields.removeFirst();
                return fields;
            }
        }
        if (m_probe->state() != QProcess::Running || bound.hasExpired() ||
            !m_probe->waitForReadyRead(static_cast<int>(bound.remainingTime())))
            return {};
    }
}

QList<QByteArray> TestWindowsSamplerWine::ask(const QByteArray& request)
{
    const QByteArray tag = '@' + QByteArray::number(++m_lastTag);
    m_probe->write(tag + ' ' + request + '\n');
    return answerTo(tag, AnswerMs);
}

bool TestWindowsSamplerWine::paint(const QString& root) const
{
    return root == QLatin1String("columns") ? m_session.paintRootColumns()
                                            : m_session.paintRoot(root);
}

void TestWindowsSamplerWine::readsThePixelUnderThePointer_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<qint64>("colour");
    QTest::newRow("channel order") << "#12abf0" << QPoint(101, 203) << qint64(0xF0AB12);
    QTest::newRow("black") << "#000000" << QPoint(5, 5) << qint64(0);
    QTest::newRow("white") << "#ffffff" << QPoint(6, 6) << qint64(0xFFFFFF);
    // A root of one-pixel columns, red on even x and blue on odd x: only the exact pixel is
    // right.
    QTest::newRow("first column") << "columns" << QPoint(0, 0) << Red;
    QTest::newRow("odd column") << "columns" << QPoint(101, 7) << Blue;
    QTest::newRow("even column") << "columns" << QPoint(320, 240) << Red;
    QTest::newRow("last column") << "columns" << QPoint(ScreenWidth - 1, 100) << Blue;
    QTest::newRow("bottom right") << "columns" << QPoint(ScreenWidth - 1, ScreenHeight - 1) << Blue;
}

void TestWindowsSamplerWine::readsThePixelUnderThePointer()
{
    QFETCH(QString, root);
    QFETCH(QPoint, place);
    QFETCH(qint64, colour);
    QVERIFY(paint(root));
    QVERIFY(m_session.movePointer(place));

    // GetCursorPos, the back end's pointer, GetPixel there and the back end's read there.
    const QByteArray x = QByteArray::number(place.x());
    const QByteArray y = QByteArray::number(place.y());
    QList<QByteArray> answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer = ask("pointer")).value(1) == x && answer.value(2) == y,
                             AnswerMs);
    QCOMPARE(answer, (QList<QByteArray>{"P", x, y, x, y, QByteArray::number(colour),
                                        QByteArray::number(colour)}));
    // The same pixel read by place, without the pointer.
    QCOMPARE(ask("pixel " + x + ' ' + y),
             (QList<QByteArray>{"C", QByteArray::number(colour), QByteArray::number(colour)}));
}

void TestWindowsSamplerWine::failsOffTheScreen_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::newRow("left of the screen") << QPoint(-1, 0);
    QTest::newRow("above the screen") << QPoint(0, -1);
    QTest::newRow("right of the last column") << QPoint(ScreenWidth, 0);
    QTest::newRow("below the last row") << QPoint(0, ScreenHeight);
}

void TestWindowsSamplerWine::failsOffTheScreen()
{
    QFETCH(QPoint, place);
    QVERIFY(m_session.paintRoot(QStringLiteral("#12abf0")));
    QCOMPARE(ask("pixel " + QByteArray::number(place.x()) + ' ' + QByteArray::number(place.y())),
             (QList<QByteArray>{"C", "-1", "-1"}));
}

// Without Wine the test is skipped, and says so: CTest takes 77 as a skip.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (wineLoader().isEmpty()) {
        std::fprintf(stderr, "SKIP: Wine is not installed\n");
        return 77;
    }
    TestWindowsSamplerWine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowssampler_wine.moc"
