// Where the streams of a screen cast lie on the screen: which stream the pointer is on, and
// which frame pixel a screen point reads, for monitors side by side, scaled, or not yet filled.

#include "capture/portal/portallayout.h"

#include <QTest>

#include <deque>
#include <vector>

using namespace tinctor;

namespace {

// Every pixel of a frame names its stream and place: red stream, green x, blue y.
SampledColour marker(int stream, int x, int y)
{
    return packColour(stream, x, y);
}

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

// Two monitors side by side: stream 1, 40 x 30 at the origin; stream 2, placed at (40, 0), 20 x
// 20 for the portal but sending 40 x 40 frames (a monitor scaled by 2).
class TwoMonitors {
public:
    TwoMonitors()
    {
        fill(m_stores[0], 1, 40, 30);
        fill(m_stores[1], 2, 40, 40);
        layout.setStreams({{{0, 0}, 40, 30, &m_stores[0]}, {{40, 0}, 20, 20, &m_stores[1]}});
    }
    FrameStore& store(int i) { return m_stores[static_cast<std::size_t>(i)]; }

    PortalLayout layout;

private:
    std::array<FrameStore, 2> m_stores;
};

} // namespace

class TestPortalLayout final : public QObject {
    Q_OBJECT

private slots:
    void pixelOfScreenPoint_data();
    void pixelOfScreenPoint();
    void pointerOnTheStreamThatSawItLast_data();
    void pointerOnTheStreamThatSawItLast();
    void overlapReadsTheStreamWithThePointer();
    void streamWithoutFramesYet();
};

void TestPortalLayout::pixelOfScreenPoint_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("colour");
    QTest::newRow("first monitor's origin") << 0 << 0 << marker(1, 0, 0);
    QTest::newRow("first monitor's last pixel") << 39 << 29 << marker(1, 39, 29);
    QTest::newRow("second monitor's origin") << 40 << 0 << marker(2, 0, 0);
    // The scaled monitor covers as many screen pixels as its frames have.
    QTest::newRow("second monitor past its portal size") << 70 << 35 << marker(2, 30, 35);
    QTest::newRow("second monitor's last pixel") << 79 << 39 << marker(2, 39, 39);
    QTest::newRow("below the first monitor") << 10 << 30 << -1;
    QTest::newRow("right of everything") << 80 << 0 << -1;
    QTest::newRow("left of everything") << -1 << 0 << -1;
    QTest::newRow("above everything") << 45 << -1 << -1;
}

void TestPortalLayout::pixelOfScreenPoint()
{
    QFETCH(int, x);
    QFETCH(int, y);
    TwoMonitors screen;
    QTEST(screen.layout.readPixel({x, y}), "colour");
}

void TestPortalLayout::pointerOnTheStreamThatSawItLast_data()
{
    QTest::addColumn<int>("firstStamp"); // 0: this stream never saw the pointer
    QTest::addColumn<int>("secondStamp");
    QTest::addColumn<bool>("seen");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The first stream saw it at (5, 6), the second at (7, 8) of its own frame.
    QTest::newRow("no stream saw it") << 0 << 0 << false << 0 << 0;
    QTest::newRow("only the first") << 1 << 0 << true << 5 << 6;
    QTest::newRow("only the second") << 0 << 1 << true << 47 << 8;
    // A stream keeps its last sighting after the pointer left it: the later one wins.
    QTest::newRow("moved to the second") << 1 << 2 << true << 47 << 8;
    QTest::newRow("came back to the first") << 3 << 2 << true << 5 << 6;
}

void TestPortalLayout::pointerOnTheStreamThatSawItLast()
{
    QFETCH(int, firstStamp);
    QFETCH(int, secondStamp);
    QFETCH(bool, seen);
    TwoMonitors screen;
    if (firstStamp > 0)
        screen.store(0).publishCursor({5, 6}, static_cast<std::uint64_t>(firstStamp));
    if (secondStamp > 0)
        screen.store(1).publishCursor({7, 8}, static_cast<std::uint64_t>(secondStamp));
    ScreenPoint point{-9, -9};
    QCOMPARE(screen.layout.readPointer(point), seen);
    if (!seen) {
        QCOMPARE(point, (ScreenPoint{-9, -9}));
        return;
    }
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(point, (ScreenPoint{x, y}));
    // And the pixel read back at that point is the one the stream saw the pointer on.
    QCOMPARE(screen.layout.readPixel(point),
             firstStamp > secondStamp ? marker(1, 5, 6) : marker(2, 7, 8));
}

void TestPortalLayout::overlapReadsTheStreamWithThePointer()
{
    // Two monitors scaled by 2 whose frames, placed at their logical corners, overlap.
    std::array<FrameStore, 2> stores;
    fill(stores[0], 1, 40, 40);
    fill(stores[1], 2, 40, 40);
    PortalLayout layout;
    layout.setStreams({{{0, 0}, 20, 20, &stores[0]}, {{20, 0}, 20, 20, &stores[1]}});
    ScreenPoint point;

    stores[0].publishCursor({25, 3}, 1);
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{25, 3}));
    QCOMPARE(layout.readPixel(point), marker(1, 25, 3));

    stores[1].publishCursor({5, 3}, 2);
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{25, 3}));
    QCOMPARE(layout.readPixel(point), marker(2, 5, 3));
}

void TestPortalLayout::streamWithoutFramesYet()
{
    FrameStore store;
    PortalLayout layout;
    layout.setStreams({{{100, 50}, 20, 10, &store}});
    QCOMPARE(layout.readPixel({105, 55}), FailedRead);
    store.publishCursor({2, 3}, 1);
    ScreenPoint point;
    QVERIFY(layout.readPointer(point));
    QCOMPARE(point, (ScreenPoint{102, 53}));
    fill(store, 1, 20, 10);
    QCOMPARE(layout.readPixel(point), marker(1, 2, 3));
}

QTEST_APPLESS_MAIN(TestPortalLayout)
#include "tst_portallayout.moc"
