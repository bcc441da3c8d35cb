#include "tinctordriver.h"
#include "xsession.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tinctor::e2e;

namespace {

// The packed-number readout of the capture panel, in the window's design pixels.
constexpr QPoint CapturePackedNumber{8 + 1 + 64 + 72, 32 + 1 + 112 + 8};
// How long a wait for the keeper may last: only a server that stops answering reaches it.
constexpr int KeeperWaitMs = 60000;

// Waits until windows titled title are exactly count; false after the timeout.
bool waitForCount(const XSession& session, const QString& title, int count, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return session.mappedWindows(title).size() == count; }, timeoutMs);
}

// Polls until no clipboard keeper runs on the session's display; false after the timeout.
bool waitForNoKeeper(const XSession& session, int timeoutMs = 10000)
{
    return QTest::qWaitFor(
        [&] { return session.processesOf(QStringLiteral(TINCTOR_KEEPER)).isEmpty(); }, timeoutMs);
}

// Waits until the program has ended, however quickly it did: on the way out it waits for the
// keeper to answer.
bool ended(QProcess& program)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(KeeperWaitMs);
}

} // namespace

// Copies reach the real X clipboard exactly as shown, and outlive the program, with a clipboard
// manager or without; the information window opens and closes from the keyboard.
class TestClipboardE2E final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuFromCompositionAnswersItsMessage();
    void clickedReadoutIsCopied();
    void copyMenuCopiesThePointedColour();
    void informationWindowOpensAndCloses();
    void copyOutlivesTheProgram();
    void managerTakesTheCopy();
    void laterCopyElsewhereIsLeftAlone();
    void copyElsewhereAsTheProgramEndsIsKept_data();
    void copyElsewhereAsTheProgramEndsIsKept();

private:
    std::unique_ptr<XSession> m_session;
    std::unique_ptr<TinctorDriver> m_tinctor;
};

void TestClipboardE2E::init()
{
    m_session = std::make_unique<XSession>();
    QVERIFY2(m_session->isReady(), qPrintable(m_session->errorString()));
    m_tinctor = std::make_unique<TinctorDriver>(*m_session);
    QVERIFY2(m_tinctor->isReady(), qPrintable(m_tinctor->errorString()));
}

void TestClipboardE2E::cleanup()
{
    m_tinctor.reset();
    m_session.reset();
}

void TestClipboardE2E::menuFromCompositionAnswersItsMessage()
{
    // No bar has moved: the readouts still hold their design captions.
    const auto copied = m_tinctor->copy(TinctorDriver::Copy::Rgb, true);
    QCOMPARE(copied, std::optional<QByteArray>("00-00-00"));
    QVERIFY(waitForCount(*m_session, QStringLiteral("Tinctor"), 1)); // the message is gone
}

void TestClipboardE2E::clickedReadoutIsCopied()
{
    QVERIFY(m_session->paintRoot(QStringLiteral("#12abf0")));
    QVERIFY(m_tinctor->startCapture());
    QVERIFY(m_session->movePointer({15, 15}));
    QVERIFY(m_tinctor->waitForCaptureSwatch(QColor(0x12, 0xab, 0xf0)));
    QVERIFY(m_tinctor->keys(QStringLiteral("alt+d")));
    // Capture must be off before the pointer goes over the window. The copy menu shows it: with
    // capture on, opening it would read the black now under the pointer.
    QVERIFY(m_session->paintRoot(QStringLiteral("#000000")));
    QCOMPARE(m_tinctor->copy(TinctorDriver::Copy::Rgb), std::optional<QByteArray>("18-171-240"));

    QVERIFY(m_session->movePointer(m_tinctor->onScreen(CapturePackedNumber)));
    QVERIFY(
        m_session->run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")})
            .ok());
    // "Codice in Memoria" comes up under the program's title, the copy already made.
    QVERIFY(waitForCount(*m_session, QStringLiteral("Tinctor"), 2));
    QCOMPARE(m_session->clipboard(), std::optional<QByteArray>("15772434"));
    QList<WindowId> windows = m_session->mappedWindows(QStringLiteral("Tinctor"));
    windows.removeAll(m_tinctor->window());
    QCOMPARE(windows.size(), 1);
    QVERIFY(m_session->pressKeys(windows.front(), QStringLiteral("Return")));
    QVERIFY(waitForCount(*m_session, QStringLiteral("Tinctor"), 1));
    QCOMPARE(m_session->clipboard(), std::optional<QByteArray>("15772434"));
}

void TestClipboardE2E::copyMenuCopiesThePointedColour()
{
    QVERIFY(m_session->paintRoot(QStringLiteral("#12abf0")));
    QVERIFY(m_tinctor->startCapture());
    QVERIFY(m_session->movePointer({15, 15}));
    QVERIFY(m_tinctor->waitForCaptureSwatch(QColor(0x12, 0xab, 0xf0)));

    // The menu opens under the pointer and stays open for several ticks: they must not sample
    // the menu itself.
    constexpr int SeveralTicksMs = 1000;
    QCOMPARE(m_tinctor->copy(TinctorDriver::Copy::Html, false, SeveralTicksMs),
             std::optional<QByteArray>("12ABF0"));

    // Once it has closed the ticks go on.
    QVERIFY(m_session->paintRoot(QStringLiteral("#406080")));
    QVERIFY(m_tinctor->waitForCaptureSwatch(QColor(0x40, 0x60, 0x80)));
}

void TestClipboardE2E::informationWindowOpensAndCloses()
{
    QVERIFY(m_tinctor->keys(QStringLiteral("alt+i")));
    const auto card = m_session->waitForWindow(QStringLiteral("Varnel"));
    QVERIFY(card);
    const auto place = m_session->geometry(*card);
    QVERIFY(place);
    QCOMPARE(place->client.size(), QSize(321, 193));
    QVERIFY(m_session->pressKeys(*card, QStringLiteral("Return")));
    QVERIFY(waitForCount(*m_session, QStringLiteral("Varnel"), 0));
    QCOMPARE(m_tinctor->process().state(), QProcess::Running);
}

void TestClipboardE2E::copyOutlivesTheProgram()
{
    // No clipboard manager runs here: the program hands its copy to the keeper as it ends.
    const auto copied = m_tinctor->copy(TinctorDriver::Copy::Rgb, true);
    QVERIFY(copied && !copied->isEmpty());
    QVERIFY(m_session->processesOf(QStringLiteral(TINCTOR_KEEPER)).isEmpty());
    QVERIFY(m_tinctor->keys(QStringLiteral("alt+e")));
    QVERIFY(ended(m_tinctor->process()));
    QCOMPARE(m_tinctor->process().exitCode(), 0);
    // The keeper serves the copy once it owns the clipboard, however long it took to start.
    QTRY_COMPARE_WITH_TIMEOUT(m_session->clipboard(), copied, KeeperWaitMs);
    QCOMPARE(m_session->processesOf(QStringLiteral(TINCTOR_KEEPER)).size(), 1);
    // The program had the time of its copy and heard the keeper take it.
    const QByteArray errors = m_tinctor->process().readAllStandardError();
    QVERIFY2(!errors.contains("clipboard"), errors.constData());

    // Another program copies: the keeper's work is done.
    QVERIFY(m_session->copyElsewhere("elsewhere"));
    QVERIFY(waitForNoKeeper(*m_session));
    QCOMPARE(m_session->clipboard(), std::optional<QByteArray>("elsewhere"));
}

void TestClipboardE2E::managerTakesTheCopy()
{
    // A clipboard manager that records the toolkit's SAVE_TARGETS hand-off (python3-xlib).
    const QString python = QStringLiteral(SYSTEM_PYTHON);
    if (m_session->run(python, {QStringLiteral("-c"), QStringLiteral("import Xlib")}).exitCode != 0)
        QSKIP("no python3 with Xlib for the clipboard manager double");
    QProcess& manager = m_session->startClient(
        python, ClientOptions{.arguments = {QStringLiteral(SAVETARGETS_MANAGER)}});
    // Whole lines only: an unbuffered Python writes the text and the line's end apart.
    QTRY_VERIFY_WITH_TIMEOUT(manager.canReadLine(), 10000);
    QCOMPARE(manager.readLine().trimmed(), QByteArray("ready"));

    const auto copied = m_tinctor->copy(TinctorDriver::Copy::Rgb, true);
    QVERIFY(copied && !copied->isEmpty());
    QVERIFY(m_tinctor->keys(QStringLiteral("alt+e")));
    QVERIFY(ended(m_tinctor->process()));
    QTRY_VERIFY_WITH_TIMEOUT(manager.canReadLine(), 10000);
    QCOMPARE(manager.readLine().trimmed(), "saved: " + *copied);
    QCOMPARE(m_session->clipboard(), copied);
    QVERIFY(m_session->processesOf(QStringLiteral(TINCTOR_KEEPER)).isEmpty());
}

void TestClipboardE2E::laterCopyElsewhereIsLeftAlone()
{
    QVERIFY(m_tinctor->copy(TinctorDriver::Copy::Rgb, true));
    QVERIFY(m_session->copyElsewhere("elsewhere"));
    QVERIFY(m_tinctor->keys(QStringLiteral("alt+e")));
    QVERIFY(ended(m_tinctor->process()));
    QCOMPARE(m_session->clipboard(), std::optional<QByteArray>("elsewhere"));
    QVERIFY(m_session->processesOf(QStringLiteral(TINCTOR_KEEPER)).isEmpty());
}

void TestClipboardE2E::copyElsewhereAsTheProgramEndsIsKept_data()
{
    // Whether the program runs from a folder where a stand-in keeper has xclip copy first: the
    // copy then falls between the program's hand-off and the keeper's takeover, every time.
    QTest::addColumn<bool>("copyAtTheHandOff");

    QTest::newRow("xclip started as the window unmaps at Alt+E") << false;
    QTest::newRow("xclip copies as the keeper starts") << true;
}

void TestClipboardE2E::copyElsewhereAsTheProgramEndsIsKept()
{
    QFETCH(bool, copyAtTheHandOff);

    QByteArray elsewhere("elsewhere");
    QTemporaryDir folder;
    if (copyAtTheHandOff) {
        QVERIFY(m_tinctor->keys(QStringLiteral("alt+e")));
        QVERIFY(ended(m_tinctor->process()));
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("tinctor"));
        QVERIFY(QFile::copy(QStringLiteral(TINCTOR_PROGRAM), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        const QString keeperName = QFileInfo(QStringLiteral(TINCTOR_KEEPER)).fileName();
        QVERIFY(QFile::link(QStringLiteral(LATE_COPY_KEEPER), folder.filePath(keeperName)));
        m_tinctor = std::make_unique<TinctorDriver>(*m_session, ClientOptions{.program = program});
        QVERIFY2(m_tinctor->isReady(), qPrintable(m_tinctor->errorString()));
        elsewhere = LATE_COPY_TEXT;
    }

    const auto copied = m_tinctor->copy(TinctorDriver::Copy::Rgb, true);
    QVERIFY(copied && !copied->isEmpty());
    QVERIFY(m_session->pressKeys(m_tinctor->window(), QStringLiteral("alt+e")));
    if (!copyAtTheHandOff) {
        // The moment the main window unmaps, as the program starts its hand-off.
        QVERIFY(waitForCount(*m_session, QStringLiteral("Tinctor"), 0, KeeperWaitMs));
        QVERIFY(m_session->copyElsewhere(elsewhere));
    }
    QVERIFY(ended(m_tinctor->process()));
    // A newer copy is no failure of the hand-off.
    const QByteArray errors = m_tinctor->process().readAllStandardError();
    QVERIFY2(m_tinctor->process().exitCode() == 0 && !errors.contains("clipboard"),
             errors.constData());
    // In whatever order they came, the newer copy is the clipboard's: a keeper that came after it
    // stood down, and one that came before it ended when it lost the clipboard.
    QVERIFY(waitForNoKeeper(*m_session, KeeperWaitMs));
    QCOMPARE(m_session->clipboard(), std::optional<QByteArray>(elsewhere));
}

QTEST_GUILESS_MAIN(TestClipboardE2E)
#include "tst_clipboard_e2e.moc"
