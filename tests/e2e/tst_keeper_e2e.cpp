#include "xsession.h"

#include "xcbsupport/xcbsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tinctor;
using namespace tinctor::e2e;

namespace {

const QByteArray Text("12ABF0");
const QByteArray NewerText("a newer copy");
constexpr int WaitMs = 10000;
// Far past any time a test's server reaches: ten minutes.
constexpr xcb_timestamp_t AheadMs = 10 * 60 * 1000;

// Where a link of /proc points, as the kernel writes it ("socket:[1234]" for a socket).
QString linkOf(const QString& path)
{
    char target[4096];
    const ssize_t length = readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QString() : QString::fromLocal8Bit(target, length);
}

// What a requestor learns from one conversion: the SelectionNotify, then the property it names.
struct Conversion {
    bool notified = false;
    bool notifyMatches = false; // selection, target, requestor and time are those asked for
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    int format = 0;
    QByteArray data;
};

// A test double of a client that reads the clipboard, speaking the selection protocol on its own
// xcb connection as any toolkit may: a property named or not, targets asked in any order, several
// at once, at a given time, from a window that goes away.
class Requestor final {
public:
    explicit Requestor(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(c()) != 0)
            return;
        m_window = newWindow();
        m_clipboard = atom("CLIPBOARD");
    }

    bool isReady() const { return m_window != XCB_WINDOW_NONE; }

    xcb_atom_t atom(const QByteArray& name)
    {
        if (name == "None")
            return XCB_ATOM_NONE;
        const xcb::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    QByteArray nameOf(xcb_atom_t atom)
    {
        if (atom == XCB_ATOM_NONE)
            return "None";
        const xcb::Reply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(c(), xcb_get_atom_name(c(), atom), nullptr));
        if (!reply)
            return QByteArray::number(atom);
        return QByteArray(xcb_get_atom_name_name(reply.get()),
                          xcb_get_atom_name_name_length(reply.get()));
    }

    xcb_window_t newWindow()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
        const xcb_window_t window = xcb_generate_id(c());
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_flush(c());
        return window;
    }

    void destroyWindow(xcb_window_t window)
    {
        xcb_destroy_window(c(), window);
        xcb_flush(c());
    }

    void setAtoms(xcb_atom_t property, xcb_atom_t type, const QList<xcb_atom_t>& atoms)
    {
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, m_window, property, type, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.constData());
        xcb_flush(c());
    }

    // Asks for the clipboard in target; the answer, or nothing when none came.
    std::optional<Conversion> convert(xcb_atom_t target, xcb_atom_t property,
                                      xcb_timestamp_t time = XCB_CURRENT_TIME)
    {
        xcb_convert_selection(c(), m_window, m_clipboard, target, property, time);
        xcb_flush(c());
        const auto event = waitFor(XCB_SELECTION_NOTIFY);
        if (!event)
            return std::nullopt;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        Conversion answer;
        answer.notified = true;
        answer.notifyMatches = notify.requestor == m_window && notify.selection == m_clipboard &&
                               notify.target == target && notify.time == time;
        answer.property = notify.property;
        if (notify.property != XCB_ATOM_NONE)
            readProperty(answer);
        return answer;
    }

    // The same for a window that is gone before the keeper can write on it: no answer to wait for.
    void convertFromWindowThatGoes(xcb_atom_t target)
    {
        const xcb_window_t window = newWindow();
        xcb_convert_selection(c(), window, m_clipboard, target, target, XCB_CURRENT_TIME);
        destroyWindow(window);
    }

    xcb_timestamp_t serverTime()
    {
        xcb_change_property(c(), XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 0, "");
        xcb_flush(c());
        const auto event = waitFor(XCB_PROPERTY_NOTIFY);
        return event ? reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time
                     : XCB_CURRENT_TIME;
    }

    // Asks the server's time until it has passed time: the server's clock moves in
    // milliseconds, and a copy made from then on is later than one made at time.
    bool waitForTimeAfter(xcb_timestamp_t time)
    {
        return QTest::qWaitFor(
            [&] {
                const xcb_timestamp_t now = serverTime();
                return now != XCB_CURRENT_TIME && static_cast<std::int32_t>(now - time) > 0;
            },
            WaitMs);
    }

    // Another client copies: the double takes the clipboard for itself, at the server's time,
    // which it gives back.
    xcb_timestamp_t takeClipboard()
    {
        const xcb_timestamp_t time = serverTime();
        xcb_set_selection_owner(c(), m_window, m_clipboard, time);
        xcb_flush(c());
        return time;
    }

    xcb_window_t window() const { return m_window; }

    // Sends the clipboard's owner a SelectionClear of this client's own making, dated time, as
    // any client may: the server delivers it marked as sent by a client.
    void forgeSelectionClear(xcb_window_t owner, xcb_timestamp_t time)
    {
        xcb_selection_clear_event_t clear{};
        clear.response_type = XCB_SELECTION_CLEAR;
        clear.time = time;
        clear.owner = owner;
        clear.selection = m_clipboard;
        xcb_send_event(c(), 0, owner, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&clear));
        xcb_flush(c());
    }

    xcb_window_t clipboardOwner()
    {
        return xcb::selectionOwner(c(), m_clipboard).value_or(XCB_WINDOW_NONE);
    }

    // Polls until the clipboard's owner is none of these windows; the new owner, or None after
    // the timeout.
    xcb_window_t waitForOwnerOtherThan(const QList<xcb_window_t>& windows)
    {
        xcb_window_t owner = XCB_WINDOW_NONE;
        const auto changed = [&] { return !windows.contains(owner = clipboardOwner()); };
        return QTest::qWaitFor(changed, WaitMs) ? owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    // The name of the clipboard's owner window, empty when none owns it.
    QByteArray clipboardOwnerName()
    {
        const xcb_window_t owner = clipboardOwner();
        if (owner == XCB_WINDOW_NONE)
            return {};
        const xcb::Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, owner, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
            nullptr));
        return name ? QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                                 xcb_get_property_value_length(name.get()))
                    : QByteArray("(no name)");
    }

    QByteArray propertyText(xcb_atom_t property)
    {
        Conversion read;
        read.property = property;
        readProperty(read);
        return describe(read);
    }

    // "TYPE/FORMAT data": the text, or the atoms by name, or the numbers.
    QByteArray describe(const Conversion& answer)
    {
        QByteArray data = answer.data;
        if (answer.format == 32) {
            QByteArrayList values;
            for (qsizetype at = 0; at + 4 <= answer.data.size(); at += 4) {
                std::uint32_t value = 0;
                std::memcpy(&value, answer.data.constData() + at, 4);
                values << (answer.type == XCB_ATOM_INTEGER ? QByteArray::number(value)
                                                           : nameOf(value));
            }
            data = values.join(' ');
        }
        return nameOf(answer.type) + '/' + QByteArray::number(answer.format) + ' ' + data;
    }

private:
    xcb_connection_t* c() const { return m_connection.get(); }

    xcb::Reply<xcb_generic_event_t> waitFor(std::uint8_t type)
    {
        xcb::Reply<xcb_generic_event_t> found;
        const auto arrived = [&] {
            while (xcb::Reply<xcb_generic_event_t> event{xcb_poll_for_event(c())})
                if ((event->response_type & 0x7F) == type) {
                    found = std::move(event);
                    return true;
                }
            return false;
        };
        return QTest::qWaitFor(arrived, WaitMs) ? std::move(found) : nullptr;
    }

    void readProperty(Conversion& answer)
    {
        const xcb::Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c(),
                                   xcb_get_property(c(), 1, m_window, answer.property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
                                   nullptr));
        if (!reply)
            return;
        answer.type = reply->type;
        answer.format = reply->format;
        answer.data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }

    xcb::Connection m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
};

// What a process of that /proc folder holds open, the null device aside.
QStringList openFiles(const QString& folder)
{
    QStringList open;
    const QDir fds(folder + QStringLiteral("/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open << linkOf(fds.filePath(fd));
    open.removeAll(QStringLiteral("/dev/null"));
    return open;
}

} // namespace

// The clipboard keeper on a real X server, asked by a requestor double in every order the
// selection protocol allows; it takes the clipboard only as the program left it, ends when another
// client copies or the server goes, and holds nothing while it waits.
class TestKeeperE2E final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersInEveryOrder_data();
    void answersInEveryOrder();
    void answersSeveralTargetsAtOnce();
    void refusesRequestsFromBeforeItsTime();
    void takesTheClipboardAtTheProgramsTime_data();
    void takesTheClipboardAtTheProgramsTime();
    void outlivesRequestorsThatGo();
    void endsWhenAnotherClientCopies();
    void outlivesAMadeUpClear();
    void endsWithTheServer();
    void holdsNoFileNorTerminal();
    void refusesWhatItCannotKeep_data();
    void refusesWhatItCannotKeep();

private:
    // Starts the keeper with text on its standard input and these arguments.
    QProcess& launchKeeper(const QByteArray& text, const QStringList& arguments,
                           const ClientOptions& options = {});
    // Starts the keeper with text, handed the server's time now as the time the program took the
    // clipboard; nullptr unless it says it owns the clipboard, and the clipboard's owner is then
    // its window.
    QProcess* startKeeper(const QByteArray& text = Text);

    std::unique_ptr<XSession> m_session;
    std::unique_ptr<Requestor> m_requestor;
};

void TestKeeperE2E::init()
{
    m_session = std::make_unique<XSession>(XSession::Options{.windowManager = false});
    QVERIFY2(m_session->isReady(), qPrintable(m_session->errorString()));
    m_requestor = std::make_unique<Requestor>(m_session->display());
    QVERIFY(m_requestor->isReady());
}

void TestKeeperE2E::cleanup()
{
    m_requestor.reset();
    m_session.reset();
}

QProcess& TestKeeperE2E::launchKeeper(const QByteArray& text, const QStringList& arguments,
                                      const ClientOptions& options)
{
    ClientOptions withArguments = options;
    withArguments.arguments = arguments;
    QProcess& keeper = m_session->startClient(QStringLiteral(TINCTOR_KEEPER), withArguments);
    keeper.write(text);
    keeper.closeWriteChannel();
    return keeper;
}

QProcess* TestKeeperE2E::startKeeper(const QByteArray& text)
{
    const xcb_timestamp_t now = m_requestor->serverTime();
    if (now == XCB_CURRENT_TIME)
        return nullptr;
    QProcess& keeper = launchKeeper(text, {QString::number(now)});
    if (!keeper.waitForReadyRead(WaitMs) || keeper.readAllStandardOutput() != "1") {
        qWarning() << keeper.readAllStandardError();
        return nullptr;
    }
    // It said so: it owns the clipboard already, with no moment between.
    if (m_requestor->clipboardOwnerName() != "tinctor-clipboard-keeper")
        return nullptr;
    return &keeper;
}

void TestKeeperE2E::answersInEveryOrder_data()
{
    QTest::addColumn<QByteArrayList>("asked");    // "TARGET" or "TARGET@PROPERTY"
    QTest::addColumn<QByteArrayList>("answered"); // "PROPERTY TYPE/FORMAT data", or "refused"

    const QByteArray targets = "TINCTOR_SELECTION ATOM/32 TARGETS TIMESTAMP MULTIPLE UTF8_STRING "
                               "text/plain;charset=utf-8 TEXT text/plain STRING COMPOUND_TEXT";
    const QByteArray utf8 = "TINCTOR_SELECTION UTF8_STRING/8 12ABF0";
    QTest::newRow("targets, then text")
        << QByteArrayList{"TARGETS", "UTF8_STRING"} << QByteArrayList{targets, utf8};
    QTest::newRow("text, then targets")
        << QByteArrayList{"UTF8_STRING", "TARGETS"} << QByteArrayList{utf8, targets};
    QTest::newRow("the same twice")
        << QByteArrayList{"UTF8_STRING", "UTF8_STRING"} << QByteArrayList{utf8, utf8};
    QTest::newRow("every text target")
        << QByteArrayList{"STRING", "TEXT", "COMPOUND_TEXT", "text/plain",
                          "text/plain;charset=utf-8"}
        << QByteArrayList{"TINCTOR_SELECTION STRING/8 12ABF0", "TINCTOR_SELECTION STRING/8 12ABF0",
                          "TINCTOR_SELECTION COMPOUND_TEXT/8 12ABF0",
                          "TINCTOR_SELECTION text/plain/8 12ABF0",
                          "TINCTOR_SELECTION text/plain;charset=utf-8/8 12ABF0"};
    // A client older than ICCCM 2.0 names no property: the answer comes in one named as the target.
    QTest::newRow("no property") << QByteArrayList{"STRING@None", "TARGETS@None"}
                                 << QByteArrayList{"STRING STRING/8 12ABF0",
                                                   QByteArray(targets).replace("TINCTOR_SELECTION",
                                                                               "TARGETS")};
    QTest::newRow("what it has not, then text")
        << QByteArrayList{"image/png", "SAVE_TARGETS", "UTF8_STRING"}
        << QByteArrayList{"refused", "refused", utf8};
}

void TestKeeperE2E::answersInEveryOrder()
{
    QFETCH(QByteArrayList, asked);
    QFETCH(QByteArrayList, answered);
    QVERIFY(startKeeper());

    for (qsizetype i = 0; i < asked.size(); ++i) {
        const QByteArrayList parts = asked[i].split('@');
        const xcb_atom_t target = m_requestor->atom(parts[0]);
        const xcb_atom_t property =
            m_requestor->atom(parts.size() > 1 ? parts[1] : QByteArray("TINCTOR_SELECTION"));
        const auto answer = m_requestor->convert(target, property);
        QVERIFY2(answer, asked[i].constData());
        QVERIFY(answer->notifyMatches);
        const QByteArray got =
            answer->property == XCB_ATOM_NONE
                ? QByteArray("refused")
                : m_requestor->nameOf(answer->property) + ' ' + m_requestor->describe(*answer);
        QCOMPARE(got, answered[i]);
    }
}

void TestKeeperE2E::answersSeveralTargetsAtOnce()
{
    QVERIFY(startKeeper());
    Requestor& r = *m_requestor;
    const xcb_atom_t pairs = r.atom("TINCTOR_PAIRS");
    r.setAtoms(pairs, r.atom("ATOM_PAIR"),
               {r.atom("UTF8_STRING"), r.atom("TINCTOR_A"), r.atom("image/png"),
                r.atom("TINCTOR_B"), r.atom("TARGETS"), r.atom("TINCTOR_C")});
    const auto answer = r.convert(r.atom("MULTIPLE"), pairs);
    QVERIFY(answer);
    QVERIFY(answer->notifyMatches);
    QCOMPARE(r.nameOf(answer->property), QByteArray("TINCTOR_PAIRS"));
    QCOMPARE(r.describe(*answer),
             QByteArray("ATOM_PAIR/32 UTF8_STRING TINCTOR_A image/png None TARGETS TINCTOR_C"));
    QCOMPARE(r.propertyText(r.atom("TINCTOR_A")), QByteArray("UTF8_STRING/8 12ABF0"));
    QVERIFY(r.propertyText(r.atom("TINCTOR_C")).startsWith("ATOM/32 TARGETS TIMESTAMP"));
    QCOMPARE(r.propertyText(r.atom("TINCTOR_B")), QByteArray("None/0 "));

    // MULTIPLE must name the property that holds its list.
    const auto without = r.convert(r.atom("MULTIPLE"), XCB_ATOM_NONE);
    QVERIFY(without);
    QCOMPARE(without->property, xcb_atom_t(XCB_ATOM_NONE));
}

void TestKeeperE2E::refusesRequestsFromBeforeItsTime()
{
    QVERIFY(startKeeper());
    Requestor& r = *m_requestor;
    const xcb_atom_t property = r.atom("TINCTOR_SELECTION");
    const auto since = r.convert(r.atom("TIMESTAMP"), property);
    QVERIFY(since && since->format == 32 && since->data.size() == 4);
    xcb_timestamp_t owned = 0;
    std::memcpy(&owned, since->data.constData(), 4);
    QVERIFY(owned != XCB_CURRENT_TIME);

    const auto before = r.convert(r.atom("UTF8_STRING"), property, owned - 1);
    QVERIFY(before && before->notifyMatches);
    QCOMPARE(before->property, xcb_atom_t(XCB_ATOM_NONE));
    const auto at = r.convert(r.atom("UTF8_STRING"), property, owned);
    QVERIFY(at && at->notifyMatches);
    QCOMPARE(at->data, Text);
}

void TestKeeperE2E::takesTheClipboardAtTheProgramsTime_data()
{
    QTest::addColumn<bool>("programStays"); // the program's connection is open at the takeover
    QTest::addColumn<QString>("newerCopy"); // none; held by xclip; or made by a client since gone
    QTest::addColumn<bool>("timeAhead"); // the keeper is handed a time the server has not reached
    QTest::addColumn<QString>("owner");  // the clipboard's owner after: keeper, program, newer

    QTest::newRow("no copy since, the program still there")
        << true << QStringLiteral("none") << false << QStringLiteral("keeper");
    QTest::newRow("no copy since, the program gone")
        << false << QStringLiteral("none") << false << QStringLiteral("keeper");
    QTest::newRow("a newer copy") << true << QStringLiteral("held") << false
                                  << QStringLiteral("newer");
    QTest::newRow("a newer copy, the program gone")
        << false << QStringLiteral("held") << false << QStringLiteral("newer");
    // Its owner took the newer copy with it: the older one must not come back in its place.
    QTest::newRow("a newer copy whose client has gone")
        << true << QStringLiteral("gone") << false << QStringLiteral("none");
    QTest::newRow("a time the server has not reached")
        << true << QStringLiteral("none") << true << QStringLiteral("program");
}

void TestKeeperE2E::takesTheClipboardAtTheProgramsTime()
{
    QFETCH(bool, programStays);
    QFETCH(QString, newerCopy);
    QFETCH(bool, timeAhead);
    QFETCH(QString, owner);

    // A double of the program, which copied at programTime and hands that time to the keeper.
    auto program = std::make_unique<Requestor>(m_session->display());
    QVERIFY(program->isReady());
    const xcb_timestamp_t programTime = program->takeClipboard();
    QVERIFY(programTime != XCB_CURRENT_TIME);
    const xcb_window_t programWindow = program->window();
    QCOMPARE(program->clipboardOwner(), programWindow);

    // Another client copies after the program did, by the server's clock, every time: between
    // the program's last look at the clipboard and the keeper's takeover.
    xcb_window_t newer = XCB_WINDOW_NONE;
    if (newerCopy != QStringLiteral("none")) {
        QVERIFY(m_requestor->waitForTimeAfter(programTime));
        if (newerCopy == QStringLiteral("held")) {
            QVERIFY(m_session->copyElsewhere(NewerText));
            newer = m_requestor->waitForOwnerOtherThan({programWindow, XCB_WINDOW_NONE});
            QVERIFY(newer != XCB_WINDOW_NONE);
        } else {
            Requestor client(m_session->display());
            QVERIFY(client.isReady());
            client.takeClipboard();
            QCOMPARE(client.clipboardOwner(), client.window());
        }
    }
    if (!programStays)
        program.reset();
    // With the program gone and no copy since, or the newer copy's client gone, none owns it.
    const bool noOwner = newerCopy == QStringLiteral("gone") ||
                         (!programStays && newerCopy == QStringLiteral("none"));
    if (noOwner)
        QTRY_COMPARE_WITH_TIMEOUT(m_requestor->clipboardOwner(), xcb_window_t{XCB_WINDOW_NONE},
                                  WaitMs);

    const xcb_timestamp_t handed = timeAhead ? m_requestor->serverTime() + AheadMs : programTime;
    QProcess& keeper = launchKeeper(Text, {QString::number(handed)});
    if (owner == QStringLiteral("keeper")) {
        QVERIFY(keeper.waitForReadyRead(WaitMs));
        QCOMPARE(keeper.readAllStandardOutput(), QByteArray("1"));
        QCOMPARE(m_requestor->clipboardOwnerName(), QByteArray("tinctor-clipboard-keeper"));
        // It serves the program's copy as from the program's time.
        Requestor& r = *m_requestor;
        const auto since = r.convert(r.atom("TIMESTAMP"), r.atom("TINCTOR_SELECTION"));
        QVERIFY(since && since->notifyMatches);
        QCOMPARE(r.describe(*since), "INTEGER/32 " + QByteArray::number(programTime));
        QCOMPARE(m_session->clipboard(), std::optional<QByteArray>(Text));
        return;
    }
    // The server refused the takeover: the keeper says so and ends, having served nothing.
    QVERIFY(keeper.waitForFinished(WaitMs));
    QCOMPARE(keeper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(keeper.exitCode(), 0);
    QCOMPARE(keeper.readAllStandardOutput(), QByteArray("0"));
    QCOMPARE(keeper.readAllStandardError(), QByteArray());
    const xcb_window_t expected = owner == QStringLiteral("program") ? programWindow
                                  : owner == QStringLiteral("newer")
                                      ? newer
                                      : xcb_window_t{XCB_WINDOW_NONE};
    QCOMPARE(m_requestor->clipboardOwner(), expected);
    if (newerCopy == QStringLiteral("held"))
        QCOMPARE(m_session->clipboard(), std::optional<QByteArray>(NewerText));
}

void TestKeeperE2E::outlivesRequestorsThatGo()
{
    QProcess* keeper = startKeeper();
    QVERIFY(keeper);
    Requestor& r = *m_requestor;
    r.convertFromWindowThatGoes(r.atom("UTF8_STRING"));
    r.convertFromWindowThatGoes(r.atom("TARGETS"));
    const auto answer = r.convert(r.atom("UTF8_STRING"), r.atom("TINCTOR_SELECTION"));
    QVERIFY(answer);
    QCOMPARE(answer->data, Text);
    QCOMPARE(keeper->state(), QProcess::Running);
}

void TestKeeperE2E::endsWhenAnotherClientCopies()
{
    QProcess* keeper = startKeeper();
    QVERIFY(keeper);
    m_requestor->takeClipboard();
    QVERIFY(keeper->waitForFinished(WaitMs));
    QCOMPARE(keeper->exitStatus(), QProcess::NormalExit);
    QCOMPARE(keeper->exitCode(), 0);
}

void TestKeeperE2E::outlivesAMadeUpClear()
{
    QProcess* keeper = startKeeper();
    QVERIFY(keeper);
    Requestor& r = *m_requestor;
    const xcb_window_t owner = r.clipboardOwner();
    // Dated now, and at no time at all: neither is the server's word that another client copied.
    r.forgeSelectionClear(owner, r.serverTime());
    r.forgeSelectionClear(owner, XCB_CURRENT_TIME);
    // Asked after the clears, and so answered after them, if at all.
    const auto answer = r.convert(r.atom("UTF8_STRING"), r.atom("TINCTOR_AFTER"));
    QVERIFY2(answer && answer->property != XCB_ATOM_NONE, "the keeper went at a made-up clear");
    QCOMPARE(r.describe(*answer), QByteArray("UTF8_STRING/8 12ABF0"));
    QCOMPARE(keeper->state(), QProcess::Running);
    QCOMPARE(r.clipboardOwner(), owner);
}

void TestKeeperE2E::endsWithTheServer()
{
    QProcess* keeper = startKeeper();
    QVERIFY(keeper);
    m_requestor.reset();
    QVERIFY(m_session->killServer());
    QVERIFY(keeper->waitForFinished(WaitMs));
    QCOMPARE(keeper->exitStatus(), QProcess::NormalExit);
}

void TestKeeperE2E::holdsNoFileNorTerminal()
{
    // A file the test holds open, not marked close-on-exec: the keeper inherits it, and must let
    // go of it.
    QTemporaryFile held;
    QVERIFY(held.open());
    const int inherited = open(QFile::encodeName(held.fileName()).constData(), O_RDONLY);
    QVERIFY(inherited >= 0);
    QProcess* keeper = startKeeper();
    close(inherited);
    QVERIFY(keeper);

    const QString folder = QStringLiteral("/proc/%1").arg(keeper->processId());
    // It lets go of its pipes just after it says it owns the clipboard.
    QTRY_COMPARE(openFiles(folder).size(), 1); // the connection to the server
    QVERIFY2(openFiles(folder).front().startsWith(QStringLiteral("socket:")),
             qPrintable(openFiles(folder).front()));
    QCOMPARE(linkOf(folder + QStringLiteral("/cwd")), QStringLiteral("/"));
    QCOMPARE(getsid(static_cast<pid_t>(keeper->processId())),
             static_cast<pid_t>(keeper->processId()));
}

void TestKeeperE2E::refusesWhatItCannotKeep_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("arguments"); // "now": the server's time now
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");

    const QStringList now{QStringLiteral("now")};
    QTest::newRow("no display") << Text << now << false << 1;
    QTest::newRow("not utf-8") << QByteArray("caf\xe9") << now << true << 2;
    QTest::newRow("too long") << QByteArray(64 * 1024 + 1, 'A') << now << true << 2;
    // Without the program's time it could take the clipboard from a later copy.
    QTest::newRow("no time") << Text << QStringList() << true << 2;
    QTest::newRow("CurrentTime") << Text << QStringList{QStringLiteral("0")} << true << 2;
    QTest::newRow("not a time") << Text << QStringList{QStringLiteral("12ABF0")} << true << 2;
    QTest::newRow("two times") << Text << QStringList{QStringLiteral("now"), QStringLiteral("now")}
                               << true << 2;
}

void TestKeeperE2E::refusesWhatItCannotKeep()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);

    for (QString& argument : arguments)
        if (argument == QStringLiteral("now"))
            argument = QString::number(m_requestor->serverTime());
    ClientOptions options;
    if (!display)
        options.display = QString();
    QProcess& keeper = launchKeeper(text, arguments, options);
    QVERIFY(keeper.waitForFinished(WaitMs));
    QCOMPARE(keeper.exitCode(), exitCode);
    QCOMPARE(keeper.readAllStandardOutput(), QByteArray());
    QVERIFY(keeper.readAllStandardError().startsWith("tinctor-clipboard-keeper: "));
    QCOMPARE(m_requestor->clipboardOwnerName(), QByteArray());
}

QTEST_GUILESS_MAIN(TestKeeperE2E)
#include "tst_keeper_e2e.moc"
