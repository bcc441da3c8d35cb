#include "instancearbiter.h"

#include "instanceguard.h"
#include "startup.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QObject>
#include <QVariantMap>
#include <QtGlobal>

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace tinctor::app {

namespace {

const QString ServiceName = QString::fromLatin1(InstanceArbiter::Name);
// Where a program of that id answers on the bus, as the desktop's applications do.
const QString ObjectPath = QStringLiteral("/org/tinctor/Tinctor");
const QString ApplicationInterface = QStringLiteral("org.freedesktop.Application");

// How long a refused copy waits for the running one to take its word: a copy that runs answers
// at once, and one that hangs must not keep the refusal waiting long.
constexpr int ShowAnswerMs = 3000;

// A session bus is there when the session names one, or when the runtime directory holds the
// user's bus. Without one, nothing is asked of the bus library, which would otherwise start a
// bus of its own for the display, left behind when the program ends.
bool sessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &status) == 0 &&
           S_ISSOCK(status.st_mode);
}

} // namespace

// What the running copy answers on the bus: the desktop's way to ask an application to show
// itself, as its launcher does on a second start.
class ShowService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    void setShow(std::function<void()> show) { m_show = std::move(show); }

public slots:
    // platformData: what the caller knows of the start (a startup notification's id); not needed.
    void Activate(const QVariantMap& platformData)
    {
        Q_UNUSED(platformData)
        if (m_show)
            m_show();
    }

private:
    std::function<void()> m_show;
};

// The session bus name where there is a session bus, the lock file where there is none.
class BusOrLockArbiter final : public InstanceArbiter::Backend {
public:
    using State = InstanceArbiter::State;

    explicit BusOrLockArbiter(const RuntimeDirectory& runtime)
        : m_runtime(runtime)
    {
        if (sessionBusExists())
            m_state = ownName();
        // Only where there is no session bus (or it lets no one own the name): the lock file.
        if (!m_state) {
            m_lock.emplace(lockFilePath(runtime));
            m_state = fromLock(m_lock->state());
        }
    }
    ~BusOrLockArbiter() override
    {
        if (!m_ownsName)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(ObjectPath);
        bus.interface()->unregisterService(ServiceName);
    }
    BusOrLockArbiter(const BusOrLockArbiter&) = delete;
    BusOrLockArbiter& operator=(const BusOrLockArbiter&) = delete;

    State state() const override { return *m_state; }

    void askToShow() const override
    {
        if (m_lock)
            return; // no bus: there is no way to the running copy
        QDBusMessage call = QDBusMessage::createMethodCall(
            ServiceName, ObjectPath, ApplicationInterface, QStringLiteral("Activate"));
        call << QVariantMap();
        call.setAutoStartService(false);
        QDBusConnection::sessionBus().call(call, QDBus::Block, ShowAnswerMs);
    }

    void whenAskedToShow(std::function<void()> show) override
    {
        m_service.setShow(std::move(show));
    }

    void warnUnguarded() const override { app::warnUnguarded(m_runtime.path); }

private:
    // Owning the name is the arbiter: the bus lets go of it when the process ends, however it
    // ends. Not queued for it: a name owned by another copy is a refusal, never a wait. Nothing
    // when the bus cannot be reached or refuses the request.
    std::optional<State> ownName()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || bus.interface() == nullptr)
            return std::nullopt;
        // The object is there before the name: whoever sees the name finds it answering.
        if (!bus.registerObject(ObjectPath, &m_service, QDBusConnection::ExportAllSlots))
            return std::nullopt;
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus.interface()->registerService(ServiceName,
                                             QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        m_ownsName =
            reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
        if (m_ownsName)
            return State::Sole;
        bus.unregisterObject(ObjectPath);
        if (!reply.isValid())
            return std::nullopt;
        return State::AnotherRuns;
    }

    static State fromLock(InstanceGuard::State state)
    {
        switch (state) {
        case InstanceGuard::State::Sole:
            return State::Sole;
        case InstanceGuard::State::AnotherRuns:
            return State::AnotherRuns;
        case InstanceGuard::State::Unguarded:
            break;
        }
        return State::Unguarded;
    }

    RuntimeDirectory m_runtime;
    ShowService m_service;
    bool m_ownsName = false;
    std::optional<InstanceGuard> m_lock;
    std::optional<State> m_state;
};

std::unique_ptr<InstanceArbiter::Backend>
InstanceArbiter::makeBackend(const RuntimeDirectory& runtime)
{
    return std::make_unique<BusOrLockArbiter>(runtime);
}

} // namespace tinctor::app

#include "instancearbiter_unix.moc"
