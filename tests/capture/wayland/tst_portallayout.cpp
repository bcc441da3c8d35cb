// Where the streams of a screen cast lie on the screen: which stream the pointer is on, and
// which frame pixel a screen point reads, for two monitors side by side in GNOME's two layout
// modes, at scales 1, 1.5 and 2, and as KDE places them. The pointer reports reach the streams as
// the compositors send them, through the buffer code: near the edge mutter also reports the
// pointer to the neighbouring stream, at a position off that stream's frame. Each stream's
// buffers arrive in the order the compositor sent them, but the two streams' buffers reach the
// program in any order, one stream's up to seconds behind the other's on a busy machine.

#include "capture/wayland/pipewire/pipewirebuffer.h"
#include "capture/wayland/portallayout.h"

#include "syntheticbuffer.h"

#include <QTest>

#include <array>
#include <cmath>
#include <set>
#include <vector>

using namespace tinctor;
using tinctor::test::SyntheticBuffer;

namespace {

// Every pixel of a frame names its stream and place: red stream, green x, blue y.
SampledColour marker(int stream, int x, int y)
{
    return packColour(stream, x, y);
}

// One monitor as the compositor has it: where the portal places it and how large, in the
// desktop's layout units, and its frames' size in pixels.
struct Monitor {
    ScreenPoint position;
    std::int32_t width;
    std::int32_t height;
    std::int32_t frameWidth;
    std::int32_t frameHeight;

    double scaleX() const { return double(frameWidth) / width; }
    double scaleY() const { return double(frameHeight) / height; }
};

// Two monitors side by side, of 40 x 24 and 32 x 30 pixels, the second one the taller.
struct Setup {
    const char* name;
    std::array<Monitor, 2> monitors;
    // KDE: its remote-desktop portal gives no positions, and KWin reports the pointer to the
    // monitor it is on only (cursor id 0 elsewhere).
    bool kde = false;
};

const std::array<Setup, 6> Setups{{
    // GNOME's default: the layout is in pixels, whatever the scale, so the portal's sizes are
    // the frames' and no scale shows.
    {"physical layout, scales 2 and 2 or 1 and 2",
     {{{{0, 0}, 40, 24, 40, 24}, {{40, 0}, 32, 30, 32, 30}}}},
    // GNOME with scale-monitor-framebuffer: the layout is in pixels divided by the scale.
    {"logical layout, scales 2 and 2", {{{{0, 0}, 20, 12, 40, 24}, {{20, 0}, 16, 15, 32, 30}}}},
    {"logical layout, scales 1 and 2", {{{{0, 0}, 40, 24, 40, 24}, {{40, 0}, 16, 15, 32, 30}}}},
    {"logical layout, scales 2 and 1", {{{{0, 0}, 20, 12, 40, 24}, {{20, 0}, 32, 30, 32, 30}}}},
    {"logical layout, scales 1.25 and 2", {{{{0, 0}, 32, 20, 40, 24}, {{32, 0}, 16, 15, 32, 30}}}},
    {"KDE, scales 2 and 2, no positions",
     {{{{0, 0}, 20, 12, 40, 24}, {{20, 0}, 16, 15, 32, 30}}},
     true},
}};

// Frames sent later than the first are told apart by this added to the stream's marker.
constexpr int LaterFrame = 10;

void fill(FrameStore& store, int stream, std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            auto* p = bytes.data() + (y * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(stream);
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = static_cast<std::uint8_t>(y);
        }
    store.publishFrame({bytes.data(), bytes.size(), width, height, width * 4, FrameFormat::RGBx});
}

// The streams of one setup, their frames filled, and the compositor's pointer reports.
class Screen {
public:
    explicit Screen(const Setup& setup)
        : m_setup(setup)
    {
        std::vector<PlacedStream> placed;
        for (std::size_t i = 0; i < 2; ++i) {
            const Monitor& m = setup.monitors[i];
            fill(m_stores[i], static_cast<int>(i), m.frameWidth, m.frameHeight);
            std::optional<ScreenPoint> position;
            if (!setup.kde)
                position = m.position;
            placed.push_back({position, m.width, m.height, &m_stores[i]});
        }
        layout.setStreams(std::move(placed));
    }

    // A buffer with cursor data and no frame, as both compositors send when only the pointer
    // moved; id 0 says it is not on the stream's monitor.
    void report(int stream, std::uint32_t id, std::int32_t x, std::int32_t y)
    {
        const Monitor& m = m_setup.monitors[static_cast<std::size_t>(stream)];
        SyntheticBuffer buffer({}, 0);
        buffer.chunk(0).cursor(id, x, y);
        takeBuffer(buffer.buffer(), {FrameFormat::RGBx, m.frameWidth, m.frameHeight},
                   m_stores[static_cast<std::size_t>(stream)], ++m_stamp);
    }

    // What the compositor tells stream of the pointer on pixel (x, y) of monitor `on`: mutter
    // gives every stream the pointer in its own pixels, rounded, off the frame where the pointer
    // is off the monitor; KWin gives the other streams id 0.
    void reportPointer(int stream, int on, int x, int y)
    {
        if (stream == on) {
            report(stream, 1, x, y);
            return;
        }
        if (m_setup.kde) {
            report(stream, 0, 0, 0);
            return;
        }
        const Monitor& from = m_setup.monitors[static_cast<std::size_t>(on)];
        const Monitor& to = m_setup.monitors[static_cast<std::size_t>(stream)];
        const double layoutX = from.position.x + x / from.scaleX();
        const double layoutY = from.position.y + y / from.scaleY();
        report(stream, 1,
               static_cast<std::int32_t>(std::round((layoutX - to.position.x) * to.scaleX())),
               static_cast<std::int32_t>(std::round((layoutY - to.position.y) * to.scaleY())));
    }

    // A new frame of stream, each pixel marked as from stream + LaterFrame.
    void newFrame(int stream)
    {
        const Monitor& m = m_setup.monitors[static_cast<std::size_t>(stream)];
        fill(m_stores[static_cast<std::size_t>(stream)], stream + LaterFrame, m.frameWidth,
             m.frameHeight);
    }

    PortalLayout layout;

private:
    const Setup& m_setup;
    std::array<FrameStore, 2> m_stores;
    std::uint64_t m_stamp = 0;
};

void addSetupColumn()
{
    QTest::addColumn<int>("setup");
}

} // namespace

class TestPortalLayout final : public QObject {
    Q_OBJECT

private slots:
    void pointerNearTheSharedEdge_data();
    void pointerNearTheSharedEdge();
    void pointerMovesBetweenMonitors_data();
    void pointerMovesBetweenMonitors();
    void everyFramePixelHasAScreenPixel_data();
    void everyFramePixelHasAScreenPixel();
    void screenPoints_data();
    void screenPoints();
    void lateReportsOfTheStreamThePointerLeft_data();
    void lateReportsOfTheStreamThePointerLeft();
    void lateFrameOfTheStreamWithThePointer_data();
    void lateFrameOfTheStreamWithThePointer();
    void overlapReadsTheStreamWithThePointer();
    void streamWithoutFramesYet();
};

void TestPortalLayout::pointerNearTheSharedEdge_data()
{
    addSetupColumn();
    QTest::addColumn<int>("monitor");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("ownStreamFirst");
    for (int s = 0; s < int(Setups.size()); ++s) {
        const Setup& setup = Setups[static_cast<std::size_t>(s)];
        const int lastColumn = setup.monitors[0].frameWidth - 1;
        for (const bool ownFirst : {true, false}) {
            const char* order = ownFirst ? "its own stream first" : "the other stream first";
            QTest::addRow("%s: last column of the first monitor, %s", setup.name, order)
                << s << 0 << lastColumn << 5 << ownFirst;
            QTest::addRow("%s: first column of the second monitor, %s", setup.name, order)
                << s << 1 << 0 << 5 << ownFirst;
            // Read at half the y, or in the first monitor's pixels, this is another pixel.
            QTest::addRow("%s: second column of the second monitor, low, %s", setup.name, order)
                << s << 1 << 1 << 26 << ownFirst;
        }
    }
}

void TestPortalLayout::pointerNearTheSharedEdge()
{
    QFETCH(int, setup);
    QFETCH(int, monitor);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, ownStreamFirst);
    Screen screen(Setups[static_cast<std::size_t>(setup)]);
    const int other = 1 - monitor;
    // The pointer was on the other monitor before, far from the edge.
    screen.reportPointer(other, other, 3, 3);
    screen.reportPointer(monitor, other, 3, 3);
    for (const int stream :
         ownStreamFirst ? std::array{monitor, other} : std::array{other, monitor})
        screen.reportPointer(stream, monitor, x, y);
    ScreenPoint point;
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(monitor, x, y));
}

void TestPortalLayout::pointerMovesBetweenMonitors_data()
{
    addSetupColumn();
    QTest::addColumn<bool>("farStreamTold"); // mutter 43 tells every stream, older ones only
                                             // the streams the pointer is near
    for (int s = 0; s < int(Setups.size()); ++s)
        for (const bool told : {true, false})
            QTest::addRow("%s, %s", Setups[static_cast<std::size_t>(s)].name,
                          told ? "every stream told" : "only the stream with the pointer told")
                << s << told;
}

void TestPortalLayout::pointerMovesBetweenMonitors()
{
    QFETCH(int, setup);
    QFETCH(bool, farStreamTold);
    Screen screen(Setups[static_cast<std::size_t>(setup)]);
    const auto moveTo = [&](int monitor, int x, int y) {
        screen.reportPointer(monitor, monitor, x, y);
        if (farStreamTold)
            screen.reportPointer(1 - monitor, monitor, x, y);
    };
    ScreenPoint point{-9, -9};
    QVERIFY(!screen.layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{-9, -9}));

    moveTo(0, 10, 5);
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(0, 10, 5));
    // The first stream's sighting stays, older than the second's.
    moveTo(1, 5, 20);
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(1, 5, 20));
    moveTo(0, 3, 3);
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(0, 3, 3));

    // Off every monitor shared (the user shared only some): no stream says where the pointer
    // is, and the last point still reads the pixel last seen under it.
    screen.report(0, 0, 0, 0);
    screen.report(1, 0, 0, 0);
    const ScreenPoint last = point;
    QVERIFY(!screen.layout.readPointer(point));
    QCOMPARE(point, last);
    QCOMPARE(screen.layout.readPixel(point), marker(0, 3, 3));
}

// Every pixel of every frame is a screen point of its own, and reading that point back gives
// that pixel, whichever stream last saw the pointer.
void TestPortalLayout::everyFramePixelHasAScreenPixel_data()
{
    addSetupColumn();
    for (int s = 0; s < int(Setups.size()); ++s)
        QTest::addRow("%s", Setups[static_cast<std::size_t>(s)].name) << s;
}

void TestPortalLayout::everyFramePixelHasAScreenPixel()
{
    QFETCH(int, setup);
    const Setup& chosen = Setups[static_cast<std::size_t>(setup)];
    Screen screen(chosen);
    struct Seen {
        ScreenPoint point;
        SampledColour colour;
    };
    std::vector<Seen> seen;
    std::set<std::pair<int, int>> points;
    for (int stream = 0; stream < 2; ++stream) {
        const Monitor& m = chosen.monitors[static_cast<std::size_t>(stream)];
        for (int y = 0; y < m.frameHeight; ++y)
            for (int x = 0; x < m.frameWidth; ++x) {
                screen.report(stream, 1, x, y);
                ScreenPoint point;
                QVERIFY(screen.layout.readPointer(point));
                seen.push_back({point, marker(stream, x, y)});
                points.insert({point.x, point.y});
            }
    }
    QCOMPARE(points.size(), seen.size());
    // Read back long after: through the layout, not the last sighting.
    for (const Seen& s : seen)
        QCOMPARE(screen.layout.readPixel(s.point), s.colour);
    // And between the streams' pixels, points of no stream read nothing.
    ScreenPoint far{-1, 0};
    QCOMPARE(screen.layout.readPixel(far), FailedRead);
    far = {0, 10000};
    QCOMPARE(screen.layout.readPixel(far), FailedRead);
}

void TestPortalLayout::screenPoints_data()
{
    addSetupColumn();
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("point");
    // GNOME's default layout: the monitors' own pixels, as the layout places them.
    QTest::newRow("physical: the second monitor's first pixel")
        << 0 << 1 << 0 << 0 << QPoint(40, 0);
    QTest::newRow("physical: the second monitor, low") << 0 << 1 << 1 << 26 << QPoint(41, 26);
    // Logical layout, every monitor at scale 2: the same pixels, twice the layout units.
    QTest::newRow("logical 2 and 2: the first monitor's last column")
        << 1 << 0 << 39 << 23 << QPoint(39, 23);
    QTest::newRow("logical 2 and 2: the second monitor's first pixel")
        << 1 << 1 << 0 << 0 << QPoint(40, 0);
    // Mixed scales: a pixel of the monitor at scale 1 spans two screen pixels each way.
    QTest::newRow("logical 1 and 2: the first monitor's last column")
        << 2 << 0 << 39 << 23 << QPoint(78, 46);
    QTest::newRow("logical 1 and 2: the second monitor, low")
        << 2 << 1 << 1 << 26 << QPoint(81, 26);
    // KDE gives no positions: the streams are put side by side in the order given.
    QTest::newRow("KDE: the second monitor's first pixel") << 5 << 1 << 0 << 0 << QPoint(40, 0);
}

void TestPortalLayout::screenPoints()
{
    QFETCH(int, setup);
    QFETCH(int, stream);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, point);
    Screen screen(Setups[static_cast<std::size_t>(setup)]);
    screen.report(stream, 1, x, y);
    ScreenPoint read;
    QVERIFY(screen.layout.readPointer(read));
    QCOMPARE(read, (ScreenPoint{point.x(), point.y()}));
}

// The pointer rests next to the edge on one monitor, where both streams keep sending frames with
// the pointer, and then crosses to the other monitor's edge column and rests there. The buffers
// of the stream it left that were sent before it crossed come late, after the other stream's
// report of the new place; that stream's report that the pointer left comes later still. Each
// order, as a string: f the new stream's report of the new place, s a late report of the old
// place by the old stream, w the old stream's report of the new place (off its frame, or no
// pointer), T a tick, which must read the new place.
void TestPortalLayout::lateReportsOfTheStreamThePointerLeft_data()
{
    addSetupColumn();
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    const std::array<std::pair<const char*, const char*>, 6> orders{{
        {"left in time", "s w f T"},
        {"one late report", "f s T w T"},
        {"three late reports", "f s s s T w T"},
        {"late reports either side of the new one", "s f s T w T"},
        {"a tick between late reports", "f T s T s T w T"},
        {"the new place reported twice, then a late one", "f f s T w T"},
    }};
    for (int s = 0; s < int(Setups.size()); ++s)
        for (const int to : {0, 1})
            for (const auto& [name, order] : orders)
                QTest::addRow("%s: to the %s monitor's edge column, %s",
                              Setups[static_cast<std::size_t>(s)].name,
                              to == 0 ? "first" : "second", name)
                    << s << to << QString::fromLatin1(order);
}

void TestPortalLayout::lateReportsOfTheStreamThePointerLeft()
{
    QFETCH(int, setup);
    QFETCH(int, to);
    QFETCH(QString, order);
    const Setup& chosen = Setups[static_cast<std::size_t>(setup)];
    Screen screen(chosen);
    const int from = 1 - to;
    // Across the edge: the first monitor's last column and the second's first, with the column
    // next to each.
    const int lastColumn = chosen.monitors[0].frameWidth - 1;
    const QPoint oldPlace = from == 0 ? QPoint(lastColumn - 1, 5) : QPoint(1, 5);
    const QPoint newPlace = to == 0 ? QPoint(lastColumn, 5) : QPoint(0, 5);
    const auto reportOldPlace = [&](int stream) {
        screen.reportPointer(stream, from, oldPlace.x(), oldPlace.y());
    };
    const auto reportNewPlace = [&](int stream) {
        screen.reportPointer(stream, to, newPlace.x(), newPlace.y());
    };

    // Resting at the old place: both streams send frames with the pointer, in turn.
    ScreenPoint point;
    for (int frame = 0; frame < 3; ++frame) {
        reportOldPlace(from);
        reportOldPlace(to);
        QVERIFY(screen.layout.readPointer(point));
        QCOMPARE(screen.layout.readPixel(point), marker(from, oldPlace.x(), oldPlace.y()));
    }

    int ticks = 0;
    for (const QString& step : order.split(u' ')) {
        if (step == u'f') {
            reportNewPlace(to);
        } else if (step == u's') {
            reportOldPlace(from);
        } else if (step == u'w') {
            reportNewPlace(from);
        } else {
            ++ticks;
            QVERIFY2(screen.layout.readPointer(point), qPrintable(QString::number(ticks)));
            const SampledColour read = screen.layout.readPixel(point);
            QVERIFY2(read == marker(to, newPlace.x(), newPlace.y()),
                     qPrintable(QStringLiteral("tick %1 read stream %2 at %3,%4")
                                    .arg(ticks)
                                    .arg(redOf(read))
                                    .arg(greenOf(read))
                                    .arg(blueOf(read))));
        }
    }
}

// The pointer rests on the first monitor's last column, and the second monitor's stream sends a
// new frame while the first's is late: the pointer's own stream is read, at its latest frame,
// never the other stream's fresher one; its late frame is read once it comes. A stream that has
// sent no frame at all reads nothing.
void TestPortalLayout::lateFrameOfTheStreamWithThePointer_data()
{
    addSetupColumn();
    for (int s = 0; s < int(Setups.size()); ++s)
        QTest::addRow("%s", Setups[static_cast<std::size_t>(s)].name) << s;
}

void TestPortalLayout::lateFrameOfTheStreamWithThePointer()
{
    QFETCH(int, setup);
    const Setup& chosen = Setups[static_cast<std::size_t>(setup)];
    Screen screen(chosen);
    const int lastColumn = chosen.monitors[0].frameWidth - 1;
    ScreenPoint point;

    screen.reportPointer(1, 0, lastColumn, 5);
    screen.reportPointer(0, 0, lastColumn, 5);
    screen.newFrame(1);
    screen.reportPointer(1, 0, lastColumn, 5);
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(0, lastColumn, 5));
    screen.newFrame(0);
    QVERIFY(screen.layout.readPointer(point));
    QCOMPARE(screen.layout.readPixel(point), marker(LaterFrame, lastColumn, 5));

    // A stream's report of the pointer can come before its first frame.
    std::array<FrameStore, 2> stores;
    const Monitor& second = chosen.monitors[1];
    fill(stores[0], 0, chosen.monitors[0].frameWidth, chosen.monitors[0].frameHeight);
    PortalLayout layout;
    std::vector<PlacedStream> placed;
    for (std::size_t i = 0; i < 2; ++i) {
        const Monitor& m = chosen.monitors[i];
        placed.push_back(
            {chosen.kde ? std::nullopt : std::optional(m.position), m.width, m.height, &stores[i]});
    }
    layout.setStreams(std::move(placed));
    stores[0].publishCursor({lastColumn, 5}, 1);
    QVERIFY(layout.readPointer(point));
    stores[0].withdrawCursor(2);
    stores[1].publishCursor({0, 5}, 3);
    QVERIFY(layout.readPointer(point));
    QCOMPARE(layout.readPixel(point), FailedRead);
    fill(stores[1], 1, second.frameWidth, second.frameHeight);
    QCOMPARE(layout.readPixel(point), marker(1, 0, 5));
}

void TestPortalLayout::overlapReadsTheStreamWithThePointer()
{
    // Two streams the portal put at the same place, as for mirrored monitors.
    std::array<FrameStore, 2> stores;
    fill(stores[0], 1, 40, 40);
    fill(stores[1], 2, 40, 40);
    PortalLayout layout;
    layout.setStreams(
        {{ScreenPoint{0, 0}, 40, 40, &stores[0]}, {ScreenPoint{0, 0}, 40, 40, &stores[1]}});
    ScreenPoint point;

    stores[0].publishCursor({25, 3}, 1);
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{25, 3}));
    QCOMPARE(layout.readPixel(point), marker(1, 25, 3));
    QCOMPARE(layout.readPixel({5, 6}), marker(1, 5, 6));

    stores[1].publishCursor({25, 3}, 2);
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{25, 3}));
    QCOMPARE(layout.readPixel(point), marker(2, 25, 3));
    QCOMPARE(layout.readPixel({5, 6}), marker(2, 5, 6));
}

void TestPortalLayout::streamWithoutFramesYet()
{
    FrameStore store;
    PortalLayout layout;
    layout.setStreams({{ScreenPoint{100, 50}, 20, 10, &store}});
    QCOMPARE(layout.readPixel({105, 55}), FailedRead);
    store.publishCursor({2, 3}, 1);
    ScreenPoint point;
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{102, 53}));
    QCOMPARE(layout.readPixel(point), FailedRead);
    fill(store, 1, 20, 10);
    QCOMPARE(layout.readPixel(point), marker(1, 2, 3));
}

QTEST_APPLESS_MAIN(TestPortalLayout)
#include "tst_portallayout.moc"
