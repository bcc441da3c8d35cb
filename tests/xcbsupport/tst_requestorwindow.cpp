#include "xcbsupport/requestorwindow.h"
#include "xcbsupport/xcbsupport.h"

#include "xsession.h"

#include <QTest>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

using namespace tinctor;
using namespace tinctor::e2e;

namespace {

// What a TIMESTAMP answer holds: 32-bit items in this machine's byte order, as xcb sends them.
QByteArray items32(std::initializer_list<std::uint32_t> items)
{
    QByteArray bytes;
    for (const std::uint32_t item : items)
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    return bytes;
}

} // namespace

// The requestor's side of a selection request, on a real X server: the window the answer lands
// on, and the time read off it. Only one real server time may be taken for the clipboard's: the
// keeper takes the clipboard as of that time.
class TestRequestorWindow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLivesWithTheObject();
    void timeIn_data();
    void timeIn();
    void timeInOfAWindowGone();

private:
    xcb_connection_t* c() const { return m_connection.get(); }
    // Whether the server knows the window; the error of one it does not know is taken here.
    bool windowExists(xcb_window_t window) const;
    // Whether an error or event waits among the connection's events, once the server has
    // answered everything asked so far.
    bool eventWaits() const;

    std::unique_ptr<XSession> m_session;
    xcb::Connection m_connection;
};

void TestRequestorWindow::initTestCase()
{
    m_session = std::make_unique<XSession>(XSession::Options{.windowManager = false});
    QVERIFY2(m_session->isReady(), qPrintable(m_session->errorString()));
}

void TestRequestorWindow::init()
{
    m_connection.reset(xcb_connect(m_session->display().toLocal8Bit().constData(), nullptr));
    QCOMPARE(xcb_connection_has_error(c()), 0);
}

void TestRequestorWindow::cleanup()
{
    m_connection.reset();
}

bool TestRequestorWindow::windowExists(xcb_window_t window) const
{
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), window), &error));
    const xcb::Reply<xcb_generic_error_t> ownedError(error);
    return reply != nullptr;
}

bool TestRequestorWindow::eventWaits() const
{
    // A round trip: whatever the server sent before its reply is in by then.
    const xcb::Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    const xcb::Reply<xcb_generic_event_t> event(xcb_poll_for_event(c()));
    return event != nullptr;
}

void TestRequestorWindow::windowLivesWithTheObject()
{
    xcb_window_t window = XCB_WINDOW_NONE;
    {
        const xcb::RequestorWindow requestor(c());
        QVERIFY(requestor.made());
        window = requestor.id();
        QVERIFY(windowExists(window));
    }
    QVERIFY(!windowExists(window));
    QVERIFY(!eventWaits());
}

void TestRequestorWindow::timeIn_data()
{
    QTest::addColumn<bool>("written");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<uint>("time"); // 0: none

    QTest::newRow("one server time")
        << true << uint{XCB_ATOM_INTEGER} << 32 << items32({123456}) << 123456u;
    QTest::newRow("the last 32-bit time")
        << true << uint{XCB_ATOM_INTEGER} << 32 << items32({0xFFFFFFFF}) << 0xFFFFFFFFu;
    QTest::newRow("CurrentTime: no time at all")
        << true << uint{XCB_ATOM_INTEGER} << 32 << items32({XCB_CURRENT_TIME}) << 0u;
    QTest::newRow("two items") << true << uint{XCB_ATOM_INTEGER} << 32 << items32({123456, 7})
                               << 0u;
    QTest::newRow("no items") << true << uint{XCB_ATOM_INTEGER} << 32 << QByteArray() << 0u;
    QTest::newRow("another type") << true << uint{XCB_ATOM_CARDINAL} << 32 << items32({123456})
                                  << 0u;
    QTest::newRow("16-bit items") << true << uint{XCB_ATOM_INTEGER} << 16 << items32({123456})
                                  << 0u;
    QTest::newRow("bytes") << true << uint{XCB_ATOM_INTEGER} << 8 << items32({123456}) << 0u;
    QTest::newRow("nothing written") << false << uint{XCB_ATOM_NONE} << 0 << QByteArray() << 0u;
}

void TestRequestorWindow::timeIn()
{
    QFETCH(bool, written);
    QFETCH(uint, type);
    QFETCH(int, format);
    QFETCH(QByteArray, data);
    QFETCH(uint, time);

    const xcb::RequestorWindow requestor(c());
    QVERIFY(requestor.made());
    const xcb_atom_t property = xcb::internAtoms<1>(c(), {"TINCTOR_TEST_TIME"})[0];
    QVERIFY(property != XCB_ATOM_NONE);
    if (written) {
        const auto items = static_cast<std::uint32_t>(data.size() / (format / 8));
        const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(
            c(), xcb_change_property_checked(c(), XCB_PROP_MODE_REPLACE, requestor.id(), property,
                                             type, static_cast<std::uint8_t>(format), items,
                                             data.constData())));
        QVERIFY(!error);
    }

    const std::optional<xcb_timestamp_t> got = xcb::timeIn(c(), requestor.id(), property);
    QCOMPARE(got.value_or(XCB_CURRENT_TIME), xcb_timestamp_t{time});
    if (got) // a time is read once: the requestor takes it off its window
        QVERIFY(!xcb::timeIn(c(), requestor.id(), property));
    QVERIFY(!eventWaits());
}

void TestRequestorWindow::timeInOfAWindowGone()
{
    xcb_window_t gone = XCB_WINDOW_NONE;
    {
        const xcb::RequestorWindow requestor(c());
        QVERIFY(requestor.made());
        gone = requestor.id();
    }
    // The server answers with an error: no time, and the error is taken here, not left among the
    // events of a connection the toolkit reads.
    QVERIFY(!xcb::timeIn(c(), gone, XCB_ATOM_WM_NAME));
    QVERIFY(!eventWaits());
}

QTEST_GUILESS_MAIN(TestRequestorWindow)
#include "tst_requestorwindow.moc"
