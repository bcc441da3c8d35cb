// The Wayland capture end to end against KDE Plasma's compositor, inside the session
// run-session.sh builds: KWin 5.27 headless (--virtual) with two outputs of 800 x 600 side by
// side, PipeWire, the real portal front end and the real KDE portal back end. The main window
// runs here as a Wayland client of KWin's; the pointer is moved through the KDE remote-desktop
// portal, which asks nothing for input alone. The tests are the ones every desktop runs
// (tests/wayland), on the desktop described here.
//
// What this back end allows is less than mutter's: KWin's --virtual outputs stream cursor
// metadata only, every buffer marked corrupted with a chunk of size 0 and never a pixel, so the
// readouts here always show the failed read. Whether the readouts show the right colour is the
// mutter test's (tests/wayland); this one checks the session, the token, the pointer on each
// output and how the program takes KWin's buffers.
//
// KDE's sharing dialog is not answered: its QML modules are not installed, so it could not show.
// A restore token seeded in the permission store stands for a choice the user made before, and
// the session must start from it without any dialog. The first argument picks the phase, one
// process each, in the order the script runs them:
//   seeded    the seeded token: no dialog, the pointer followed on both outputs, the new token kept
//   restored  the token the program kept: a second session starts from it
//   soak      twenty sessions, one after the other, in one process
//   ended     the screen cast ends under a running capture

#include "buscall.h"
#include "desktop.h"
#include "endedstream.h"
#include "livesession.h"
#include "manysessions.h"
#include "permissionstore.h"
#include "portalpointer.h"
#include "runphase.h"

#include "capture/wayland/portal/portaltokenstore.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDataStream>
#include <QIODevice>
#include <QUuid>

#include <csignal>

using namespace tinctor;
using namespace tinctor::test;

namespace {

// KWin's two outputs, as session.sh asks for them.
const std::vector<SessionMonitor> Outputs{
    {"Virtual-0", 0, 0, 800, 600},
    {"Virtual-1", 800, 0, 800, 600},
};

// The KDE back end's part of a restore token: which outputs the user chose, each named by its
// top-left corner in KDE's layout, as "XxY". KDE 5.27 is a Qt 5 program and reads it with Qt 5's
// data stream.
QByteArray kdeRestoreData(const QStringList& outputs)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << QVariantMap{{QStringLiteral("outputs"), outputs},
                          {QStringLiteral("windows"), QVariantList()}};
    return data;
}

// Puts a token in the permission store as xdg-desktop-portal keeps one for a program outside a
// sandbox (application id ""), after the user shared outputs. The stored data is a variant of
// (provider, version, provider's data), the last itself a variant, or the portal ignores it.
bool seedRestoreToken(const QString& token, const QStringList& outputs)
{
    QDBusArgument restoreData;
    restoreData.beginStructure();
    restoreData << QStringLiteral("KDE") << 1u << QDBusVariant(kdeRestoreData(outputs));
    restoreData.endStructure();
    return succeeded(permissionStore(
        QStringLiteral("Set"),
        {QStringLiteral("screencast"), true, token,
         QVariant::fromValue(QMap<QString, QStringList>{{QString(), {QStringLiteral("yes")}}}),
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(restoreData)))}));
}

// A choice of both outputs the user made before, seeded and kept by the program. The outputs in
// the order opposite to KWin's own, so that the order of the streams says nothing of where their
// outputs lie.
bool seedBothOutputs()
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return seedRestoreToken(token, {QStringLiteral("800x0"), QStringLiteral("0x0")}) &&
           PortalTokenStore(PortalTokenStore::defaultDirectory()).save(token);
}

// KWin drops the streams when the client that asked for them, the KDE back end, goes.
bool endKdeBackEnd()
{
    const QDBusMessage owner = busCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
        {QStringLiteral("org.freedesktop.impl.portal.desktop.kde")});
    const uint backEnd = owner.arguments().value(0).toUInt();
    return backEnd > 1 && ::kill(static_cast<pid_t>(backEnd), SIGTERM) == 0;
}

const Desktop Kwin{
    .monitors = Outputs,
    .pointer = [] { return std::make_unique<PortalPointer>(Outputs); },
    // Buffers of cursor data alone bring no frame: the readouts stay at the failed read.
    .colourAt = [](int, int) { return FailedRead; },
    // The corners and the middle of both outputs, across the edge between them both ways, and
    // back.
    .places =
        {
            {"first output, top-left pixel", 0, 0},
            {"first output, middle", 400, 300},
            {"first output, last pixel", 799, 599},
            {"second output, first pixel", 800, 0},
            {"second output, middle", 1200, 300},
            {"second output, last pixel", 1599, 599},
            {"back on the first output", 30, 590},
            {"second output, last column", 1599, 10},
        },
    // KDE's dialog cannot show here: a session that starts asked nobody.
    .dialogsShown = {},
    .endCast = endKdeBackEnd,
    .startsAgainAfterEnd = false,
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
    return runPhase(
        argc, argv,
        {
            {"seeded",
             [] {
                 return std::make_unique<LiveSession>(Kwin, LiveSession::Token::Kept,
                                                      seedBothOutputs);
             }},
            {"restored",
             [] { return std::make_unique<LiveSession>(Kwin, LiveSession::Token::Kept); }},
            {"soak", [] { return std::make_unique<ManySessions>(Kwin); }},
            {"ended", [] { return std::make_unique<EndedStream>(Kwin); }},
        });
}
