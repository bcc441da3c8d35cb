// The Wayland back end's session from one switch of capture to the next, against a stand-in
// desktop portal on a private bus: a refused share is asked for again at the next switch, and a
// lost stream is opened again from the token the portal gave. The stand-in answers each request
// in either order the protocol allows: the Response signal after the method's reply, or before.

#include "capture/samplerfactory.h"

#include "portaldouble.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

using namespace tinctor;
using test::PortalDouble;
using Order = PortalDouble::Order;

Q_DECLARE_METATYPE(tinctor::test::PortalDouble::Order)

namespace {

// The exit status CTest counts as skipped.
constexpr int SkipStatus = 77;

constexpr CaptureFault Refused = CaptureFault::Refused;
constexpr CaptureFault Lost = CaptureFault::StreamLost;
using Faults = QList<CaptureFault>;

// The notices the sampler gives, gathered on this thread whichever thread gives them.
class Notices final {
public:
    explicit Notices(ScreenSampler& sampler)
    {
        sampler.setNoticeHandler([this](CaptureFault fault) {
            QMetaObject::invokeMethod(
                &m_context, [this, fault] { m_faults << fault; }, Qt::QueuedConnection);
        });
    }
    const Faults& faults() const { return m_faults; }

private:
    QObject m_context;
    Faults m_faults;
};

// Started by main, before anything uses the session bus.
test::PrivateBus* privateBus = nullptr;

} // namespace

class TestPortalSession final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void refusedShareIsAskedAgain_data() { orders(); }
    void refusedShareIsAskedAgain();
    void lostStreamIsOpenedAgainFromTheToken_data() { orders(); }
    void lostStreamIsOpenedAgainFromTheToken();

private:
    static void orders()
    {
        QTest::addColumn<Order>("order");
        QTest::newRow("reply, then Response") << Order::ReplyThenResponse;
        QTest::newRow("Response, then reply") << Order::ResponseThenReplyAtOnce;
    }
    // The stand-in portal, answering in the order of the current row.
    PortalDouble& startPortal();
    QStringList closedSessions() const;

    std::unique_ptr<PortalDouble> m_portal;
};

void TestPortalSession::cleanup()
{
    m_portal.reset();
}

PortalDouble& TestPortalSession::startPortal()
{
    QFETCH(Order, order);
    m_portal = std::make_unique<PortalDouble>(privateBus->address());
    if (!m_portal->isServing())
        qFatal("the stand-in portal cannot take its name on the private bus");
    for (const char* request : {"CreateSession", "SelectSources", "Start"})
        m_portal->setOrder(QString::fromLatin1(request), order);
    return *m_portal;
}

QStringList TestPortalSession::closedSessions() const
{
    QStringList paths;
    for (const auto& call : m_portal->callsTo(QStringLiteral("Close")))
        paths << call.path;
    return paths;
}

void TestPortalSession::refusedShareIsAskedAgain()
{
    PortalDouble& portal = startPortal();
    portal.setResponses(QStringLiteral("Start"), {1, 0});
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    const Notices notices(*sampler);

    sampler->setCapturing(true);
    QTRY_COMPARE(notices.faults(), Faults{Refused});
    QCOMPARE(portal.calls(QStringLiteral("Start")), 1);
    QCOMPARE(sampler->readPixel({1, 1}), FailedRead);
    // The refused session is closed; nothing more is asked while capture stays on.
    QTRY_COMPARE(closedSessions().size(), 1);
    QCOMPARE(portal.calls(QStringLiteral("CreateSession")), 1);

    // The user may have changed their mind: the next switch asks again, and now gets the screen.
    sampler->setCapturing(false);
    QCOMPARE(portal.calls(QStringLiteral("CreateSession")), 1);
    sampler->setCapturing(true);
    QTRY_COMPARE(portal.calls(QStringLiteral("OpenPipeWireRemote")), 1);
    QCOMPARE(portal.calls(QStringLiteral("CreateSession")), 2);
    QCOMPARE(portal.calls(QStringLiteral("Start")), 2);
    QCOMPARE(notices.faults(), Faults{Refused});
}

void TestPortalSession::lostStreamIsOpenedAgainFromTheToken()
{
    PortalDouble& portal = startPortal();
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    const Notices notices(*sampler);

    sampler->setCapturing(true);
    QTRY_COMPARE(portal.calls(QStringLiteral("OpenPipeWireRemote")), 1);
    QVERIFY(notices.faults().isEmpty());

    portal.closeRemotes();
    QTRY_COMPARE(notices.faults(), Faults{Lost});
    ScreenPoint point{5, 6};
    QVERIFY(!sampler->readPointer(point));
    QCOMPARE(sampler->readPixel(point), FailedRead);
    // Nothing is asked again while capture stays on.
    QCOMPARE(portal.calls(QStringLiteral("CreateSession")), 1);

    // The next switch opens a new session with the token the last Start gave: no dialog again.
    sampler->setCapturing(false);
    sampler->setCapturing(true);
    QTRY_COMPARE(portal.calls(QStringLiteral("OpenPipeWireRemote")), 2);
    QCOMPARE(portal.calls(QStringLiteral("CreateSession")), 2);
    QStringList tokens;
    for (const auto& call : portal.callsTo(QStringLiteral("SelectSources")))
        tokens << call.options.value(QStringLiteral("restore_token")).toString();
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.back(), test::restoreToken(1));
    QTRY_COMPARE(closedSessions().size(), 1); // the lost one

    // A second loss is told again: it is news to the user.
    portal.closeRemotes();
    QTRY_COMPARE(notices.faults(), (Faults{Lost, Lost}));
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // A private place for the token the sampler keeps, and a private bus for the stand-in portal
    // and the program.
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    test::PrivateBus bus;
    if (!bus.start()) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(bus.why()));
        return SkipStatus;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    privateBus = &bus;
    TestPortalSession test;
    const int status = QTest::qExec(&test, argc, argv);
    privateBus = nullptr;
    return status;
}

#include "tst_portalsession.moc"
