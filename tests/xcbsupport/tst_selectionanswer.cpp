#include "xcbsupport/qt/selectionanswer.h"

#include <QAbstractEventDispatcher>
#include <QList>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <cstring>

using namespace tinctor::xcb;

Q_DECLARE_METATYPE(xcb_generic_event_t)

namespace {

using Events = QList<xcb_generic_event_t>;

constexpr xcb_window_t Requestor = 0x00600001;
constexpr xcb_window_t OtherWindow = 0x00400007;
constexpr xcb_atom_t Clipboard = 301;
constexpr xcb_atom_t Timestamp = 302;
constexpr xcb_atom_t Property = 303;
constexpr xcb_atom_t OtherProperty = 304;
// Every owner sends its answer as a client: the server marks it so.
constexpr std::uint8_t SentByAClient = 0x80;
// Only a wait that a fault leaves without its event comes to this.
constexpr int UnreachedMs = 60000;

template <typename Event>
xcb_generic_event_t generic(const Event& event)
{
    static_assert(sizeof(Event) <= sizeof(xcb_generic_event_t));
    xcb_generic_event_t raw{};
    std::memcpy(&raw, &event, sizeof event);
    return raw;
}

// A SelectionNotify to window: the property the answer was written in, or None for a refusal.
xcb_generic_event_t answer(xcb_window_t window, xcb_atom_t property,
                           std::uint8_t sent = SentByAClient)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY | sent;
    notify.requestor = window;
    notify.selection = Clipboard;
    notify.target = Timestamp;
    notify.property = property;
    return generic(notify);
}

// The server's word to the owner that another client took selection.
xcb_generic_event_t cleared(xcb_atom_t selection)
{
    xcb_selection_clear_event_t clear{};
    clear.response_type = XCB_SELECTION_CLEAR;
    clear.selection = selection;
    return generic(clear);
}

xcb_generic_event_t propertyChanged(xcb_window_t window, xcb_atom_t property)
{
    xcb_property_notify_event_t change{};
    change.response_type = XCB_PROPERTY_NOTIFY;
    change.window = window;
    change.atom = property;
    return generic(change);
}

// Hands the event to the application's native event filters as the toolkit's xcb connection
// does; true when a filter kept it from the toolkit.
bool handOn(xcb_generic_event_t event)
{
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &event, &result);
}

} // namespace

// The wait must end on its own answer, and only on it or on the selection's loss, while every
// other event, the toolkit's own answers and its news of the selection among them, still reaches
// the toolkit.
class TestSelectionAnswer final : public QObject {
    Q_OBJECT

private slots:
    void endsOnItsAnswer_data();
    void endsOnItsAnswer();
    void endsOnItsBound();
};

void TestSelectionAnswer::endsOnItsAnswer_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<uint>("property");
    // Which of the events the wait kept from the toolkit, for each one handed on.
    QTest::addColumn<QList<bool>>("kept");

    QTest::newRow("the owner's answer")
        << Events{answer(Requestor, Property)} << uint{Property} << QList<bool>{true};
    QTest::newRow("the owner's refusal")
        << Events{answer(Requestor, XCB_ATOM_NONE)} << uint{XCB_ATOM_NONE} << QList<bool>{true};
    QTest::newRow("the server's refusal: no owner")
        << Events{answer(Requestor, XCB_ATOM_NONE, 0)} << uint{XCB_ATOM_NONE} << QList<bool>{true};
    QTest::newRow("an answer to another window first")
        << Events{answer(OtherWindow, OtherProperty), answer(Requestor, Property)} << uint{Property}
        << QList<bool>{false, true};
    QTest::newRow("the selection taken by another client")
        << Events{cleared(Clipboard)} << uint{XCB_ATOM_NONE} << QList<bool>{false};
    QTest::newRow("another selection taken first")
        << Events{cleared(XCB_ATOM_PRIMARY), answer(Requestor, Property)} << uint{Property}
        << QList<bool>{false, true};
    QTest::newRow("a property change on the window first")
        << Events{propertyChanged(Requestor, Property), answer(Requestor, Property)}
        << uint{Property} << QList<bool>{false, true};
}

void TestSelectionAnswer::endsOnItsAnswer()
{
    QFETCH(Events, events);
    QFETCH(uint, property);
    QFETCH(QList<bool>, kept);

    SelectionAnswer waiting(Requestor, Clipboard);
    // One event at each pass of the wait's event loop, as the toolkit reads them: the wait must
    // end right after the last.
    QList<bool> handed;
    QTimer toolkit;
    toolkit.callOnTimeout([&] {
        handed.append(handOn(events.at(handed.size())));
        if (handed.size() == events.size())
            toolkit.stop();
    });
    toolkit.start(0);
    QCOMPARE(waiting.wait(UnreachedMs), xcb_atom_t{property});
    QCOMPARE(handed, kept);
}

void TestSelectionAnswer::endsOnItsBound()
{
    // No answer at all, from a server held in another client's grab: the program must not wait
    // on.
    SelectionAnswer waiting(Requestor, Clipboard);
    QCOMPARE(waiting.wait(1), xcb_atom_t{XCB_ATOM_NONE});
}

QTEST_GUILESS_MAIN(TestSelectionAnswer)
#include "tst_selectionanswer.moc"
