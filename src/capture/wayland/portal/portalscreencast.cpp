/*
 * Runs one xdg-desktop-portal screen-cast session as a chain of asynchronous calls, each started
 * from the previous one's answer: open checks the cursor modes, then createSession, selectSources,
 * start and openPipeWire follow in turn. m_session, set by the CreateSession answer, goes into
 * every later call and is closed by the destructor. m_remote receives the PipeWire descriptor. Any
 * step can end the chain with failed, a portal without cursor metadata ends it with noPointer, and
 * success ends it with started.
 */
#include "portalscreencast.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <fcntl.h>

namespace tinctor {

namespace {

const QString ScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// Values from the portal's ScreenCast interface: the monitor source type, the cursor mode that
// sends the pointer as stream metadata, and the persist mode that keeps the grant until the user
// revokes it.
constexpr uint SourceMonitor = 1;
constexpr uint CursorMetadata = 4;
constexpr uint PersistUntilRevoked = 2;

QVariant unwrap(const QVariant& value)
{
    // Properties.Get answers with a variant around the value. That wrapper is taken off here, and
    // any other value passes through unchanged.
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

// An (ii) pair, as the portal gives positions and sizes.
bool readPair(const QVariant& value, std::int32_t& first, std::int32_t& second)
{
    // A value that is not a D-Bus structure, such as the empty QVariant of a missing key, returns
    // false and leaves first and second untouched.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return false;
    const auto argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return true;
}

// A descriptor of our own for the PipeWire connection in an OpenPipeWireRemote reply: the
// message keeps its own.
UniqueFd ownCopyOf(const QDBusUnixFileDescriptor& descriptor)
{
    if (!descriptor.isValid())
        return {};
    // F_DUPFD_CLOEXEC with a floor of 3 gives a close-on-exec duplicate numbered above standard
    // input, output and error. A failed fcntl returns -1, which UniqueFd holds as invalid.
    return UniqueFd(::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 3));
}

} // namespace

std::vector<PortalStream> portalStreams(const QVariant& streams)
{
    std::vector<PortalStream> result;
    if (streams.userType() != qMetaTypeId<QDBusArgument>())
        return result;
    const auto argument = streams.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.node >> properties;
        argument.endStructure();
        ScreenPoint position;
        if (readPair(properties.value(QStringLiteral("position")), position.x, position.y))
            stream.position = position;
        readPair(properties.value(QStringLiteral("size")), stream.width, stream.height);
        result.push_back(stream);
    }
    argument.endArray();
    return result;
}

PortalScreenCast::PortalScreenCast(const QDBusConnection& bus, PortalTokenStore tokens,
                                   QObject* parent)
    : QObject(parent)
    , m_caller(bus)
    , m_tokens(std::move(tokens))
{}

PortalScreenCast::~PortalScreenCast()
{
    // An empty handle means CreateSession never answered, so there is no session to close.
    if (m_session.isEmpty())
        return;
    QDBusMessage close = QDBusMessage::createMethodCall(
        PortalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    // NoBlock sends Close without waiting for a reply, so destruction never stalls on the bus.
    m_caller.bus().call(close, QDBus::NoBlock);
}

void PortalScreenCast::open()
{
    checkCursorModes();
}

void PortalScreenCast::checkCursorModes()
{
    const auto failure = [this](PortalFailure why) {
        // An unknown interface, object or property arrives as NotOffered, which is read here as no
        // cursor metadata rather than as a failure.
        if (why == PortalFailure::NotOffered)
            emit noPointer();
        else
            emit failed(why);
    };
    m_caller.call(
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        {ScreenCast, QStringLiteral("AvailableCursorModes")},
        [this](const QDBusMessage& reply) {
            const uint modes = unwrap(reply.arguments().value(0)).toUInt();
            // AvailableCursorModes is a bit mask. Modes 3 gives 3 & 4 = 0 and so noPointer, while
            // modes 7 keeps the metadata bit and goes on to a session.
            if ((modes & CursorMetadata) == 0)
                emit noPointer();
            else
                createSession();
        },
        failure);
}

void PortalScreenCast::createSession()
{
    // Each session gets a name of its own: the portal may still be closing the last one, under
    // the same path a reused name would give.
    static unsigned sessions = 0;
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"),
                   QStringLiteral("tinctor%1").arg(++sessions));
    m_caller.request(
        ScreenCast, QStringLiteral("CreateSession"), {}, options,
        [this](const QVariantMap& results) {
            // Stored before selectSources, which sends it as the session's object path; from here
            // on the destructor closes it.
            m_session = results.value(QStringLiteral("session_handle")).toString();
            selectSources(true);
        },
        [this](PortalFailure why) { emit failed(why); });
}

void PortalScreenCast::selectSources(bool withToken)
{
    QVariantMap options;
    options.insert(QStringLiteral("types"), SourceMonitor);
    options.insert(QStringLiteral("multiple"), true);
    options.insert(QStringLiteral("cursor_mode"), CursorMetadata);
    options.insert(QStringLiteral("persist_mode"), PersistUntilRevoked);
    // With withToken false the saved token is skipped, so the retry below carries no restore_token
    // and cannot set off that retry again.
    const QString token = withToken ? m_tokens.load() : QString();
    if (!token.isEmpty())
        options.insert(QStringLiteral("restore_token"), token);
    m_caller.request(
        ScreenCast, QStringLiteral("SelectSources"), {QDBusObjectPath(m_session)}, options,
        [this](const QVariantMap&) { start(); },
        [this, token](PortalFailure why) {
            // A token the portal will not take is forgotten, and the user is asked again.
            if (!token.isEmpty() && why == PortalFailure::Failed) {
                // Saving an empty token deletes the file.
                m_tokens.save({});
                selectSources(false);
                return;
            }
            emit failed(why);
        });
}

void PortalScreenCast::start()
{
    m_caller.request(
        ScreenCast, QStringLiteral("Start"), {QDBusObjectPath(m_session), QString()}, {},
        [this](const QVariantMap& results) {
            // Every start hands out a new token and may spend the old one: keep the new one.
            const QString token = results.value(QStringLiteral("restore_token")).toString();
            if (!token.isEmpty())
                m_tokens.save(token);
            const auto streams = portalStreams(results.value(QStringLiteral("streams")));
            // A missing or unreadable streams entry parses to an empty list, which counts as a
            // failure.
            if (streams.empty())
                emit failed(PortalFailure::Failed);
            else
                openPipeWire(streams);
        },
        [this](PortalFailure why) { emit failed(why); });
}

void PortalScreenCast::openPipeWire(const std::vector<PortalStream>& streams)
{
    // streams is copied into the reply handler, which runs later from the event loop.
    m_caller.call(
        ScreenCast, QStringLiteral("OpenPipeWireRemote"),
        {QDBusObjectPath(m_session), QVariantMap()},
        [this, streams](const QDBusMessage& reply) {
            // Move assignment closes any descriptor m_remote held before. started is emitted only
            // once the copy is valid, so a slot connected to it can call takeRemote and get the
            // descriptor.
            m_remote = ownCopyOf(reply.arguments().value(0).value<QDBusUnixFileDescriptor>());
            if (!m_remote.isValid())
                emit failed(PortalFailure::Failed);
            else
                emit started(streams);
        },
        [this](PortalFailure why) { emit failed(why); });
}

} // namespace tinctor
