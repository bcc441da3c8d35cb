/*
 * Checks that chooseSamplerBackend picks its backend from a session's Qt platform name, session
 * type and whether a Wayland display is present, row by row from a data table. It also checks that
 * the sampler made for the Unavailable backend fails both kinds of read.
 */
#include "capture/samplerfactory.h"

#include <QTest>

using namespace tinctor;

// Registers SamplerBackend as a Qt metatype, so it can be a data column and be compared by QTEST.
Q_DECLARE_METATYPE(tinctor::SamplerBackend)

class TestSamplerFactory final : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void unavailableFailsEveryRead();
};

void TestSamplerFactory::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<bool>("waylandDisplay");
    QTest::addColumn<SamplerBackend>("backend");

    QTest::newRow("X11 session") << "xcb"
                                 << "x11" << false << SamplerBackend::X11;
    QTest::newRow("X server with no session") << "xcb"
                                              << "" << false << SamplerBackend::X11;
    // Through XWayland the X11 reads give black pixels and stale positions: never use them.
    QTest::newRow("xcb under a Wayland session") << "xcb"
                                                 << "wayland" << false << SamplerBackend::Wayland;
    // A Wayland display alone is enough to move an xcb platform with no session type to the
    // Wayland backend.
    QTest::newRow("xcb with a Wayland display") << "xcb"
                                                << "" << true << SamplerBackend::Wayland;
    QTest::newRow("native Wayland") << "wayland"
                                    << "wayland" << true << SamplerBackend::Wayland;
    QTest::newRow("Wayland EGL plugin") << "wayland-egl"
                                        << "" << true << SamplerBackend::Wayland;
    QTest::newRow("Windows") << "windows"
                             << "" << false << SamplerBackend::Windows;
    // The offscreen and minimal platforms get no sampler at all, while cocoa, a platform not named
    // in any other row, is expected to get the Toolkit backend.
    QTest::newRow("offscreen") << "offscreen"
                               << "" << false << SamplerBackend::Unavailable;
    QTest::newRow("minimal") << "minimal"
                             << "" << false << SamplerBackend::Unavailable;
    QTest::newRow("another platform") << "cocoa"
                                      << "" << false << SamplerBackend::Toolkit;
}

void TestSamplerFactory::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, sessionType);
    QFETCH(bool, waylandDisplay);
    // SessionInfo holds std::string fields, so the QString columns are converted first.
    const SessionInfo session{platform.toStdString(), sessionType.toStdString(), waylandDisplay};
    QTEST(chooseSamplerBackend(session), "backend");
}

void TestSamplerFactory::unavailableFailsEveryRead()
{
    const auto sampler = createScreenSampler(SamplerBackend::Unavailable);
    ScreenPoint point{12, 34};
    // A failed readPointer must leave the point as it was, and readPixel at that same point must
    // report FailedRead.
    QVERIFY(!sampler->readPointer(point));
    QCOMPARE(point, (ScreenPoint{12, 34}));
    QCOMPARE(sampler->readPixel(point), FailedRead);
}

// No QApplication is created, so nothing here may rely on a running platform plugin.
QTEST_APPLESS_MAIN(TestSamplerFactory)
#include "tst_samplerfactory.moc"
