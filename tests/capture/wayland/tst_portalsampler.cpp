// The Wayland back end where no portal can be reached at all (no session bus, as in CI): nothing
// is asked before capture is switched on; then every read fails and one message says why.

#include "capture/samplerfactory.h"

#include <QCoreApplication>
#include <QTest>

#include <string>
#include <vector>

using namespace tinctor;

namespace {

// Every answer without a bus comes from the event loop, posted and never timed: what is posted
// now, and what that posts in turn, runs here.
void runPostedEvents()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestPortalSampler final : public QObject {
    Q_OBJECT

private slots:
    void noPortalFailsReadsWithOneMessage();
};

void TestPortalSampler::noPortalFailsReadsWithOneMessage()
{
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    std::vector<CaptureFault> notices;
    sampler->setNoticeHandler([&notices](CaptureFault fault) { notices.push_back(fault); });

    runPostedEvents();
    QVERIFY(notices.empty()); // made, but nothing asked yet

    sampler->setCapturing(true);
    QTRY_COMPARE(notices.size(), std::size_t{1});
    QCOMPARE(notices.front(), CaptureFault::NoPortal);
    ScreenPoint point{7, 8};
    QVERIFY(!sampler->readPointer(point));
    QCOMPARE(point, (ScreenPoint{7, 8}));
    QCOMPARE(sampler->readPixel(point), FailedRead);

    // Switching again tells nothing new.
    sampler->setCapturing(false);
    sampler->setCapturing(true);
    runPostedEvents();
    QCOMPARE(notices.size(), std::size_t{1});
    QCOMPARE(sampler->readPixel(point), FailedRead);
}

int main(int argc, char* argv[])
{
    // A bus address that leads nowhere, whatever session this runs in.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tinctor-test-bus");
    QCoreApplication application(argc, argv);
    TestPortalSampler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portalsampler.moc"
