// The Wayland back end's session from one switch of capture to the next, against a stand-in
// desktop portal on a private bus: a refused share is asked for again at the next switch, and a
// lost stream is opened again from the token the portal gave. The stand-in answers each request
// in either order the protocol allows: the Response signal after the method's reply, or before.

#include "capture/samplerfactory.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace tinctor;

namespace {

// The exit status CTest counts as skipped.
constexpr int SkipStatus = 77;

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

const QString RefusedText =
    QStringLiteral("Cattura non disponibile: la condivisione dello schermo è stata rifiutata.");
const QString LostText =
    QStringLiteral("Cattura interrotta: il flusso dello schermo (PipeWire) si è chiuso.");

// A stream as the portal's Start answer lists it: a(ua{sv}), with (ii) position and size.
struct IntPair {
    int first = 0;
    int second = 0;
};
struct StreamEntry {
    uint node = 0;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const IntPair& pair)
{
    argument.beginStructure();
    argument << pair.first << pair.second;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, IntPair& pair)
{
    argument.beginStructure();
    argument >> pair.first >> pair.second;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const StreamEntry& stream)
{
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, StreamEntry& stream)
{
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(IntPair)
Q_DECLARE_METATYPE(StreamEntry)

namespace {

// A restore token as a portal makes them: a UUID, here one that counts the Start answers.
QString tokenNumber(int n)
{
    return QStringLiteral("5e1ec7ed-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// What a desktop portal sends for the screen cast, on its own connection to the private bus:
// cursor metadata offered, each request answered by a Response on the caller's Request path,
// and one end of a socket pair as the PipeWire connection. It records what it was asked.
class PortalDouble final : public QDBusVirtualObject {
public:
    enum class Order { ReplyFirst, ResponseFirst };

    struct Call {
        QString member;
        QString path;
        QVariantMap options;
    };

    explicit PortalDouble(Order order)
        : m_order(order)
    {}
    ~PortalDouble() override { loseStream(); }
    PortalDouble(const PortalDouble&) = delete;
    PortalDouble& operator=(const PortalDouble&) = delete;

    // The user's answer to each Start, in turn: 0 shares, 1 refuses; shares when none is left.
    std::deque<uint> startAnswers;
    std::vector<Call> calls;

    int count(const QString& member) const
    {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const Call& call) { return call.member == member; }));
    }
    // The PipeWire connection ends, as when the compositor stops the stream.
    void loseStream()
    {
        if (m_pipeWirePeer >= 0)
            ::close(m_pipeWirePeer);
        m_pipeWirePeer = -1;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        calls.push_back({member, message.path(), optionsOf(message)});
        if (member == QLatin1String("Get"))
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(uint{1 | 2 | 4}))));
        else if (member == QLatin1String("CreateSession"))
            answer(message, connection, 0,
                   {{QStringLiteral("session_handle"),
                     DesktopPath + QStringLiteral("/session/") + callerPart(message) +
                         QLatin1Char('/') + optionOf(message, "session_handle_token")}});
        else if (member == QLatin1String("SelectSources"))
            answer(message, connection, 0, {});
        else if (member == QLatin1String("Start"))
            answerStart(message, connection);
        else if (member == QLatin1String("OpenPipeWireRemote"))
            openPipeWire(message, connection);
        else if (member == QLatin1String("Close"))
            connection.send(message.createReply());
        else
            return false;
        return true;
    }

private:
    static QString callerPart(const QDBusMessage& message)
    {
        QString sender = message.service();
        return sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    // The a{sv} options every portal method takes last.
    static QVariantMap optionsOf(const QDBusMessage& message)
    {
        const QVariant last = message.arguments().value(message.arguments().size() - 1);
        if (last.userType() != qMetaTypeId<QDBusArgument>())
            return {};
        return qdbus_cast<QVariantMap>(last.value<QDBusArgument>());
    }
    static QString optionOf(const QDBusMessage& message, const char* name)
    {
        return optionsOf(message).value(QLatin1String(name)).toString();
    }

    void answer(const QDBusMessage& message, const QDBusConnection& connection, uint response,
                const QVariantMap& results) const
    {
        const QString handle = DesktopPath + QStringLiteral("/request/") + callerPart(message) +
                               QLatin1Char('/') + optionOf(message, "handle_token");
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            message.service(), handle, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"));
        signal << response << results;
        const QDBusMessage reply =
            message.createReply(QVariant::fromValue(QDBusObjectPath(handle)));
        if (m_order == Order::ResponseFirst)
            connection.send(signal);
        connection.send(reply);
        if (m_order == Order::ReplyFirst)
            connection.send(signal);
    }

    void answerStart(const QDBusMessage& message, const QDBusConnection& connection)
    {
        const uint response = startAnswers.empty() ? 0 : startAnswers.front();
        if (!startAnswers.empty())
            startAnswers.pop_front();
        if (response != 0) {
            answer(message, connection, response, {});
            return;
        }
        const QVariantMap stream{{QStringLiteral("position"), QVariant::fromValue(IntPair{0, 0})},
                                 {QStringLiteral("size"), QVariant::fromValue(IntPair{64, 48})}};
        ++m_tokens;
        answer(message, connection, 0,
               {{QStringLiteral("streams"), QVariant::fromValue(QList<StreamEntry>{{42, stream}})},
                {QStringLiteral("restore_token"), tokenNumber(m_tokens)}});
    }

    void openPipeWire(const QDBusMessage& message, const QDBusConnection& connection)
    {
        loseStream();
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            connection.send(
                message.createErrorReply(QDBusError::Failed, QStringLiteral("no socket")));
            return;
        }
        m_pipeWirePeer = ends[0];
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
    }

    Order m_order;
    int m_tokens = 0;
    int m_pipeWirePeer = -1;
};

} // namespace

Q_DECLARE_METATYPE(PortalDouble::Order)

namespace {

// The notices the sampler gives, gathered on this thread whichever thread gives them.
class Notices final {
public:
    explicit Notices(ScreenSampler& sampler)
    {
        sampler.setNoticeHandler([this](const std::string& text) {
            QMetaObject::invokeMethod(
                &m_context, [this, text] { m_texts << QString::fromStdString(text); },
                Qt::QueuedConnection);
        });
    }
    const QStringList& texts() const { return m_texts; }

private:
    QObject m_context;
    QStringList m_texts;
};

QString privateBusAddress;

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
        QTest::addColumn<PortalDouble::Order>("order");
        QTest::newRow("reply, then Response") << PortalDouble::Order::ReplyFirst;
        QTest::newRow("Response, then reply") << PortalDouble::Order::ResponseFirst;
    }
    // The stand-in portal, answering in the order of the current row.
    PortalDouble& startPortal();
    QStringList closedSessions() const;

    std::unique_ptr<PortalDouble> m_portal;
    QString m_portalConnection;
};

void TestPortalSession::cleanup()
{
    if (!m_portalConnection.isEmpty()) {
        QDBusConnection bus(m_portalConnection);
        bus.unregisterObject(DesktopPath, QDBusConnection::UnregisterTree);
        bus.unregisterService(Service);
        QDBusConnection::disconnectFromBus(m_portalConnection);
    }
    m_portal.reset();
}

PortalDouble& TestPortalSession::startPortal()
{
    QFETCH(PortalDouble::Order, order);
    m_portal = std::make_unique<PortalDouble>(order);
    m_portalConnection = QStringLiteral("portal %1 %2")
                             .arg(QLatin1String(QTest::currentTestFunction()),
                                  QLatin1String(QTest::currentDataTag()));
    QDBusConnection bus = QDBusConnection::connectToBus(privateBusAddress, m_portalConnection);
    if (!bus.registerVirtualObject(DesktopPath, m_portal.get(), QDBusConnection::SubPath) ||
        !bus.registerService(Service))
        qFatal("the stand-in portal cannot take its name on the private bus");
    return *m_portal;
}

QStringList TestPortalSession::closedSessions() const
{
    QStringList paths;
    for (const auto& call : m_portal->calls)
        if (call.member == QLatin1String("Close"))
            paths << call.path;
    return paths;
}

void TestPortalSession::refusedShareIsAskedAgain()
{
    PortalDouble& portal = startPortal();
    portal.startAnswers = {1, 0};
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    const Notices notices(*sampler);

    sampler->setCapturing(true);
    QTRY_COMPARE(notices.texts(), QStringList{RefusedText});
    QCOMPARE(portal.count(QStringLiteral("Start")), 1);
    QCOMPARE(sampler->readPixel({1, 1}), FailedRead);
    // The refused session is closed; nothing more is asked while capture stays on.
    QTRY_COMPARE(closedSessions().size(), 1);
    QCOMPARE(portal.count(QStringLiteral("CreateSession")), 1);

    // The user may have changed their mind: the next switch asks again, and now gets the screen.
    sampler->setCapturing(false);
    QCOMPARE(portal.count(QStringLiteral("CreateSession")), 1);
    sampler->setCapturing(true);
    QTRY_COMPARE(portal.count(QStringLiteral("OpenPipeWireRemote")), 1);
    QCOMPARE(portal.count(QStringLiteral("CreateSession")), 2);
    QCOMPARE(portal.count(QStringLiteral("Start")), 2);
    QCOMPARE(notices.texts(), QStringList{RefusedText});
}

void TestPortalSession::lostStreamIsOpenedAgainFromTheToken()
{
    PortalDouble& portal = startPortal();
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    const Notices notices(*sampler);

    sampler->setCapturing(true);
    QTRY_COMPARE(portal.count(QStringLiteral("OpenPipeWireRemote")), 1);
    QVERIFY(notices.texts().isEmpty());

    portal.loseStream();
    QTRY_COMPARE(notices.texts(), QStringList{LostText});
    ScreenPoint point{5, 6};
    QVERIFY(!sampler->readPointer(point));
    QCOMPARE(sampler->readPixel(point), FailedRead);
    // Nothing is asked again while capture stays on.
    QCOMPARE(portal.count(QStringLiteral("CreateSession")), 1);

    // The next switch opens a new session with the token the last Start gave: no dialog again.
    sampler->setCapturing(false);
    sampler->setCapturing(true);
    QTRY_COMPARE(portal.count(QStringLiteral("OpenPipeWireRemote")), 2);
    QCOMPARE(portal.count(QStringLiteral("CreateSession")), 2);
    QStringList tokens;
    for (const auto& call : portal.calls)
        if (call.member == QLatin1String("SelectSources"))
            tokens << call.options.value(QStringLiteral("restore_token")).toString();
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.back(), tokenNumber(1));
    QTRY_COMPARE(closedSessions().size(), 1); // the lost one

    // A second loss is told again: it is news to the user.
    portal.loseStream();
    QTRY_COMPARE(notices.texts(), (QStringList{LostText, LostText}));
}

int main(int argc, char* argv[])
{
    // A private bus for the stand-in portal and the program, and a private place for the token.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(10000)) {
        std::fputs("SKIP: dbus-daemon cannot be started for a private bus\n", stdout);
        return SkipStatus;
    }
    privateBusAddress = QString::fromUtf8(bus.readLine().trimmed());
    const QTemporaryDir home;
    qputenv("DBUS_SESSION_BUS_ADDRESS", privateBusAddress.toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());

    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<IntPair>();
    qDBusRegisterMetaType<StreamEntry>();
    qDBusRegisterMetaType<QList<StreamEntry>>();
    TestPortalSession test;
    const int status = QTest::qExec(&test, argc, argv);
    bus.terminate();
    bus.waitForFinished();
    return status;
}

#include "tst_portalsession.moc"
