// The toolkit's own screen reads: how a screen's device-pixel ratio maps the toolkit's scaled
// coordinates to physical pixels and back, and the reads on a screen the toolkit draws itself.

#include "capture/qt/qtscreensampler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

using namespace tinctor;

namespace {

// A window whose every physical pixel has its own colour: red is the column, green the row.
class PixelBoard final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatio();
        QImage image(size() * ratio, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 9));
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(QPoint(0, 0), image);
    }
};

} // namespace

class TestQtScreenSampler final : public QObject {
    Q_OBJECT

private slots:
    void toPhysical_data();
    void toPhysical();
    void covering_data();
    void covering();
    void readsTheScreenInPhysicalPixels();
};

void TestQtScreenSampler::toPhysical_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("logical");
    QTest::addColumn<QPoint>("physical");

    QTest::newRow("unscaled") << QPoint(0, 0) << 1.0 << QPoint(10, 20) << QPoint(10, 20);
    QTest::newRow("double") << QPoint(0, 0) << 2.0 << QPoint(10, 20) << QPoint(20, 40);
    // The corner stays; only the distance from it is scaled.
    QTest::newRow("double, second screen")
        << QPoint(1920, 0) << 2.0 << QPoint(1930, 5) << QPoint(1940, 10);
    // 4.5 physical pixels in: the pixel that half-pixel starts in.
    QTest::newRow("one and a half") << QPoint(0, 0) << 1.5 << QPoint(3, 3) << QPoint(4, 4);
    QTest::newRow("five quarters, left of the first screen")
        << QPoint(-1280, 0) << 1.25 << QPoint(-1270, 8) << QPoint(-1268, 10);
    QTest::newRow("corner") << QPoint(-1280, 0) << 1.25 << QPoint(-1280, 0) << QPoint(-1280, 0);
}

void TestQtScreenSampler::toPhysical()
{
    QFETCH(QPoint, origin);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, logical);
    QFETCH(QPoint, physical);
    QCOMPARE(ScreenScale({origin, ratio}).toPhysical(logical),
             (ScreenPoint{physical.x(), physical.y()}));
}

void TestQtScreenSampler::covering_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("physical");
    QTest::addColumn<QPoint>("logical");
    QTest::addColumn<QPoint>("inGrab");

    QTest::newRow("unscaled") << QPoint(0, 0) << 1.0 << QPoint(10, 20) << QPoint(10, 20)
                              << QPoint(0, 0);
    QTest::newRow("double, second half")
        << QPoint(0, 0) << 2.0 << QPoint(21, 41) << QPoint(10, 20) << QPoint(1, 1);
    QTest::newRow("double, second screen")
        << QPoint(1920, 0) << 2.0 << QPoint(1941, 11) << QPoint(1930, 5) << QPoint(1, 1);
    // Logical pixel 2 covers physical 3 to 4.5, logical 3 covers 4.5 to 6; the toolkit starts a
    // grab at the nearest physical pixel: 3 for logical 2, 5 for logical 3.
    QTest::newRow("one and a half, start")
        << QPoint(0, 0) << 1.5 << QPoint(3, 3) << QPoint(2, 2) << QPoint(0, 0);
    QTest::newRow("one and a half, inside")
        << QPoint(0, 0) << 1.5 << QPoint(4, 4) << QPoint(2, 2) << QPoint(1, 1);
    QTest::newRow("one and a half, rounded start")
        << QPoint(0, 0) << 1.5 << QPoint(5, 5) << QPoint(3, 3) << QPoint(0, 0);
    // 12 / 1.25 = 9.6: logical 9, whose grab starts at 11.25, so 11; 10 / 1.25 = 8 exactly.
    QTest::newRow("five quarters, left of the first screen")
        << QPoint(-1280, 0) << 1.25 << QPoint(-1268, 10) << QPoint(-1271, 8) << QPoint(1, 0);
    // 4 / 1.25 = 3.2: logical 3, whose grab starts at 3.75, so 4.
    QTest::newRow("five quarters, rounded start")
        << QPoint(0, 0) << 1.25 << QPoint(4, 4) << QPoint(3, 3) << QPoint(0, 0);
}

void TestQtScreenSampler::covering()
{
    QFETCH(QPoint, origin);
    QFETCH(qreal, ratio);
    QFETCH(QPoint, physical);
    const auto found = ScreenScale({origin, ratio}).covering({physical.x(), physical.y()});
    QTEST(found.logical, "logical");
    QTEST(found.inGrab, "inGrab");
}

void TestQtScreenSampler::readsTheScreenInPhysicalPixels()
{
    // The Windows build of this suite runs on Qt's minimal platform, which has no pointer to read;
    // the program on Windows reads the screen with its own back end (tst_windowssampler_wine).
    if (QGuiApplication::platformName() == QLatin1String("minimal"))
        QSKIP("Qt's minimal platform has no pointer position and no screen to read");
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen != nullptr);
    const qreal ratio = screen->devicePixelRatio();
    QCOMPARE(ratio, 1.5);
    PixelBoard board;
    board.setFlag(Qt::FramelessWindowHint);
    board.setGeometry(screen->geometry());
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));

    QtScreenSampler sampler;
    const QPoint logical(37, 21);
    QCursor::setPos(screen, logical);
    ScreenPoint point;
    QVERIFY(sampler.readPointer(point));
    const auto expected = [ratio](int at) { return static_cast<int>(std::floor(at * ratio)); };
    QCOMPARE(point, (ScreenPoint{expected(logical.x()), expected(logical.y())}));
    // Every physical pixel of a logical one reads as itself, not as its neighbour.
    for (const auto& [x, y] : {std::pair{74, 42}, std::pair{75, 43}, std::pair{76, 44},
                               std::pair{200, 3}, std::pair{0, 0}})
        QCOMPARE(sampler.readPixel({x, y}), packColour(x & 0xFF, y & 0xFF, 9));
    QCOMPARE(sampler.readPixel({-1, 0}), FailedRead); // off every screen
}

int main(int argc, char* argv[])
{
    // A scale the toolkit applies itself, fractional so that its rounding shows; the offscreen
    // platform draws and grabs the screen in its physical pixels.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QGuiApplication application(argc, argv);
    TestQtScreenSampler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qtscreensampler.moc"
