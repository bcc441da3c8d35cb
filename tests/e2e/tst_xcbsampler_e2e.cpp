#include "capture/x11/xcbscreensampler.h"

#include "xsession.h"

#include <QTest>

using namespace tinctor;
using namespace tinctor::e2e;

// The X11 back end against a real X server: the pointer where it was put, the exact pixel under
// it at the server's own depth, and a failed read, not a dead process, where there is no pixel.
class TestXcbSampler final : public QObject {
    Q_OBJECT

private slots:
    void readsRealPixels_data();
    void readsRealPixels();
    void directColourPixelsAreNotTakenForColours();
    void exactPixelWhetherThePointerRestsOrMoves();
};

void TestXcbSampler::readsRealPixels_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("paint");
    QTest::addColumn<int>("colour");
    QTest::newRow("24 bits") << 24 << "#12abf0" << packColour(0x12, 0xAB, 0xF0);
    QTest::newRow("24 bits, black") << 24 << "#000000" << 0;
    QTest::newRow("24 bits, white") << 24 << "#ffffff" << 0xFFFFFF;
    // 5-6-5 pixels hold only these exactly: full and empty channels, and red 0x84 / green 0x82.
    QTest::newRow("16 bits") << 16 << "#ff00ff" << packColour(255, 0, 255);
    QTest::newRow("16 bits, mid") << 16 << "#848200" << packColour(0x84, 0x82, 0);
}

void TestXcbSampler::readsRealPixels()
{
    QFETCH(int, depth);
    QFETCH(QString, paint);
    QFETCH(int, colour);
    XSession session({QSize(640, 480), false, depth});
    QVERIFY2(session.isReady(), qPrintable(session.errorString()));
    QVERIFY(session.paintRoot(paint));
    QVERIFY(session.movePointer(QPoint(101, 203)));

    const auto sampler = XcbScreenSampler::connect(session.display().toLocal8Bit().constData());
    QVERIFY(sampler);
    QCOMPARE(sampler->pixelFormat().bitsPerPixel, depth == 16 ? 16 : 32);

    ScreenPoint point;
    QVERIFY(sampler->readPointer(point));
    QCOMPARE(point, (ScreenPoint{101, 203}));
    QCOMPARE(sampler->readPixel(point), colour);
    QCOMPARE(sampler->readPixel({639, 479}), colour);

    // Off the screen, and beyond what an X request can even name: failed reads.
    for (const ScreenPoint off :
         {ScreenPoint{-1, 0}, ScreenPoint{0, -1}, ScreenPoint{640, 0}, ScreenPoint{0, 480},
          ScreenPoint{70000, 5}, ScreenPoint{5, -70000}})
        QCOMPARE(sampler->readPixel(off), FailedRead);
    // The connection survives its errors.
    QCOMPARE(sampler->readPixel(point), colour);
}

void TestXcbSampler::directColourPixelsAreNotTakenForColours()
{
    // A DirectColor root: its pixels are colour-map indices laid out like true-colour ones. Read
    // as colours, #12ABF0 came out as the small number its index makes.
    constexpr int DirectColor = 5;
    XSession session({.screen = QSize(640, 480), .windowManager = false, .rootClass = DirectColor});
    QVERIFY2(session.isReady(), qPrintable(session.errorString()));
    QVERIFY(session.paintRoot(QStringLiteral("#12abf0")));
    QVERIFY(session.movePointer(QPoint(101, 203)));

    const auto sampler = XcbScreenSampler::connect(session.display().toLocal8Bit().constData());
    QVERIFY(sampler);
    ScreenPoint point;
    QVERIFY(sampler->readPointer(point));
    QCOMPARE(sampler->readPixel(point), FailedRead);
    QVERIFY(!sampler->pixelFormat().isSupported());
}

void TestXcbSampler::exactPixelWhetherThePointerRestsOrMoves()
{
    // Over columns one pixel wide, red on even x and blue on odd x, only the pixel under the
    // pointer has the right colour: not the one it rested on before, asked for ahead of time.
    XSession session({QSize(640, 480), false});
    QVERIFY2(session.isReady(), qPrintable(session.errorString()));
    QVERIFY(session.paintRootColumns());
    const auto sampler = XcbScreenSampler::connect(session.display().toLocal8Bit().constData());
    QVERIFY(sampler);

    ScreenPoint point;
    // Rests, moves one pixel at a time, rests again, then moves a long way.
    for (const int x : {100, 100, 100, 101, 102, 103, 103, 103, 104, 104, 300, 301, 301}) {
        QVERIFY(session.movePointer(QPoint(x, 50)));
        QVERIFY(sampler->readPointer(point));
        QCOMPARE(point, (ScreenPoint{x, 50}));
        QCOMPARE(sampler->readPixel(point),
                 x % 2 == 0 ? packColour(255, 0, 0) : packColour(0, 0, 255));
    }
}

QTEST_GUILESS_MAIN(TestXcbSampler)
#include "tst_xcbsampler_e2e.moc"
