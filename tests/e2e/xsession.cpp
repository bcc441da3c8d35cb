#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tinctor::e2e {

namespace {

// Every process started here is killed when the test process dies, even by a signal, so that a
// crashed or timed-out test leaves no X server behind.
void dieWithParent(QProcess& process)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
}

// The same for a program run as another user. The parent-death signal is cleared when the user
// changes, so it is asked for only after. temporary: bind-mounted over /tmp, in a mount namespace
// of the program's own, before the user changes (empty: nothing).
void dieWithParentAs(QProcess& process, uid_t user, gid_t group, const QByteArray& temporary)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent, user, group, temporary] {
        if (!temporary.isEmpty() &&
            (unshare(CLONE_NEWNS) != 0 ||
             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount(temporary.constData(), "/tmp", nullptr, MS_BIND, nullptr) != 0))
            _exit(125);
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0)
            _exit(126);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
}

// xdotool takes POSIX extended expressions, which QRegularExpression::escape does not write.
QString anchoredPattern(const QString& text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString pattern = QStringLiteral("^");
    for (const QChar c : text) {
        if (special.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

std::optional<int> field(const QByteArray& text, const char* label)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(-?\\d+)\\s*$")
                                      .arg(QRegularExpression::escape(QLatin1String(label))),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromUtf8(text));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// The title in xwininfo's first line: xwininfo: Window id: 0x400006 "Tinctor"
QString titleOf(const QByteArray& xwininfo)
{
    const QString first = QString::fromUtf8(xwininfo.trimmed().split('\n').value(0));
    const qsizetype open = first.indexOf(QLatin1Char('"'));
    const qsizetype close = first.lastIndexOf(QLatin1Char('"'));
    return open >= 0 && close > open ? first.mid(open + 1, close - open - 1) : QString();
}

QString idText(WindowId window)
{
    return QString::number(window);
}

} // namespace

XSession::XSession()
    : XSession(Options{})
{}

XSession::XSession(const Options& options)
    : m_runtime(QDir::tempPath() + QStringLiteral("/tinctor-e2e-run-XXXXXX"))
    , m_scratch(QDir::tempPath() + QStringLiteral("/tinctor-e2e-x-XXXXXX"))
{
    if (!m_runtime.isValid() || !m_scratch.isValid()) {
        m_error = QStringLiteral("cannot make temporary directories");
        return;
    }
    m_ready = startServer(options) &&
              (!options.windowManager ||
               startWindowManager(options.windowManagerCommand, options.windowManagerAnnounces));
}

XSession::~XSession()
{
    for (const auto& client : m_clients)
        stop(*client, 0);
    stop(m_windowManager, 2000);
    stop(m_server, 5000);
}

void XSession::stop(QProcess& process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (graceMs > 0) {
        process.terminate();
        if (process.waitForFinished(graceMs))
            return;
    }
    process.kill();
    process.waitForFinished(5000);
}

// What a server process wrote, for the reason a start failed: its scratch folder goes with the
// session.
QString XSession::log(const QString& name) const
{
    QFile file(m_scratch.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool XSession::startServer(const Options& options)
{
    // With -displayfd the server takes the first free display itself and writes its number to
    // the descriptor once it accepts connections: no guessing, and no race with parallel tests.
    const QString screen = QStringLiteral("%1x%2x%3")
                               .arg(options.screen.width())
                               .arg(options.screen.height())
                               .arg(options.depth);
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-noreset")};
    for (int number = 0; number < options.screens; ++number)
        arguments << QStringLiteral("-screen") << QString::number(number) << screen;
    if (options.rootClass)
        arguments << QStringLiteral("-cc") << QString::number(*options.rootClass);
    arguments << QStringLiteral("-nolisten") << QStringLiteral("tcp");
    m_server.setStandardErrorFile(m_scratch.filePath(QStringLiteral("xvfb.log")));
    dieWithParent(m_server);
    m_server.start(QStringLiteral("Xvfb"), arguments);
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 20000 &&
           m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb did not start: %1 %2")
                      .arg(m_server.errorString(), log(QStringLiteral("xvfb.log")).trimmed());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool XSession::startWindowManager(const QStringList& command, bool announces)
{
    // The window manager's default configuration, whatever the user running the tests has set up.
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch.filePath(QStringLiteral("c")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_scratch.filePath(QStringLiteral("k")));
    environment.insert(QStringLiteral("HOME"), m_scratch.filePath(QStringLiteral("h")));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    const QStringList started =
        command.isEmpty() ? QStringList{QStringLiteral("openbox"), QStringLiteral("--sm-disable")}
                          : command;
    QDir().mkpath(m_scratch.filePath(QStringLiteral("h")));
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.setStandardOutputFile(m_scratch.filePath(QStringLiteral("wm.log")));
    dieWithParent(m_windowManager);
    m_windowManager.start(started.front(), started.mid(1));
    if (!m_windowManager.waitForStarted(10000) || (announces && !waitForWindowManager(20000))) {
        m_error = QStringLiteral("%1 did not start: %2 %3")
                      .arg(started.front(), m_windowManager.errorString(),
                           log(QStringLiteral("wm.log")).trimmed());
        return false;
    }
    return true;
}

bool XSession::killWindowManager()
{
    if (m_windowManager.state() != QProcess::Running)
        return false;
    // What it started first (a bus and the window manager, for one started through
    // dbus-run-session), from the kernel's list of its children.
    const qint64 pid = m_windowManager.processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (child.trimmed().toLongLong() > 0)
                ::kill(static_cast<pid_t>(child.trimmed().toLongLong()), SIGKILL);
    m_windowManager.kill();
    return m_windowManager.waitForFinished(10000);
}

bool XSession::waitForWindowManager(int timeoutMs) const
{
    // A window mapped before the manager has announced itself would not be managed like the rest.
    bool announced = false;
    const auto announcedOrEnded = [&] {
        const ToolResult check =
            run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        announced = check.ok() && check.out.contains("window id #");
        return announced || m_windowManager.state() != QProcess::Running;
    };
    return QTest::qWaitFor(announcedOrEnded, timeoutMs) && announced;
}

QProcessEnvironment XSession::toolEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

QProcessEnvironment XSession::clientEnvironment(const ClientOptions& options) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Whatever session runs the tests, the program must see only this X server, at scale 1, and
    // no session bus but one a test gives it: copies of separate tests are not each other's.
    for (const char* name :
         {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM",
          "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
        environment.remove(QString::fromLatin1(name));
    const QString display = options.display.value_or(m_display);
    if (display.isEmpty())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       options.runtimeDir.isEmpty() ? runtimeDir() : options.runtimeDir);
    for (const QString& setting : options.environment)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    if (!options.systemTemporary.isEmpty())
        keepSanitizerFilesReachable(environment, options.systemTemporary);
    return environment;
}

void XSession::keepSanitizerFilesReachable(QProcessEnvironment& environment,
                                           const QString& systemTemporary)
{
    // A sanitizer that cannot read its suppressions file ends the program: one kept under the
    // real /tmp (a clone there) is copied into the program's own /tmp, and named there.
    static const QRegularExpression suppressions(QStringLiteral("suppressions=(/tmp/[^:]+)"));
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const QString key = QString::fromLatin1(name);
        QString value = environment.value(key);
        const QRegularExpressionMatch found = suppressions.match(value);
        if (!found.hasMatch())
            continue;
        const QString file = QFileInfo(found.captured(1)).fileName();
        QDir(systemTemporary).mkpath(QStringLiteral("sanitizers"));
        QFile::copy(found.captured(1), systemTemporary + QStringLiteral("/sanitizers/") + file);
        value.replace(found.capturedStart(1), found.capturedLength(1),
                      QStringLiteral("/tmp/sanitizers/") + file);
        environment.insert(key, value);
    }
}

ToolResult XSession::run(const QString& tool, const QStringList& arguments, int timeoutMs) const
{
    return run(tool, arguments, {}, timeoutMs);
}

ToolResult XSession::run(const QString& tool, const QStringList& arguments,
                         const QStringList& environment, int timeoutMs) const
{
    QProcess process;
    QProcessEnvironment settings = toolEnvironment();
    for (const QString& setting : environment)
        settings.insert(setting.section(QLatin1Char('='), 0, 0),
                        setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(settings);
    dieWithParent(process);
    process.start(tool, arguments);
    ToolResult result;
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        // import, for one, waits for a mouse click when it cannot find its window.
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QProcess& XSession::startClient(const QString& program, const ClientOptions& options)
{
    auto& process = *m_clients.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(clientEnvironment(options));
    if (options.userId || !options.systemTemporary.isEmpty()) {
        // A user with no entry of its own keeps a group of the same number.
        const uid_t user = options.userId.value_or(getuid());
        const passwd* entry = getpwuid(user);
        dieWithParentAs(process, user, entry != nullptr ? entry->pw_gid : user,
                        QFile::encodeName(options.systemTemporary));
    } else {
        dieWithParent(process);
    }
    process.start(program, options.arguments);
    return process;
}

QProcess& XSession::startTinctor(const ClientOptions& options)
{
    return startClient(tinctorFor(options), options);
}

QString XSession::tinctorFor(const ClientOptions& options)
{
    if (!options.program.isEmpty())
        return options.program;
    const QString built = QStringLiteral(TINCTOR_BINARY);
    // A program given a /tmp of its own no longer sees the real one, nor a build tree in it (a
    // clone under /tmp, say): it runs a copy kept in its own /tmp.
    if (!options.systemTemporary.isEmpty())
        return reachableCopy(built, options.systemTemporary + QStringLiteral("/bin"))
                   ? QStringLiteral("/tmp/bin/tinctor")
                   : built;
    if (!options.userId)
        return built;
    // Another user may not get through the folders above the build tree (a clone in root's
    // home, say): it runs a copy from a folder it can reach.
    QFile::setPermissions(m_scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ExeGroup | QFile::ExeOther);
    const QString folder = m_scratch.filePath(QStringLiteral("bin"));
    reachableCopy(built, folder);
    return folder + QStringLiteral("/tinctor");
}

bool XSession::reachableCopy(const QString& program, const QString& folder)
{
    const QString copy = folder + QStringLiteral("/tinctor");
    if (QFile::exists(copy))
        return true;
    if (!QDir().mkpath(folder) || !QFile::copy(program, copy))
        return false;
    constexpr auto Everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                              QFile::ExeOther;
    return QFile::setPermissions(folder, Everyone) && QFile::setPermissions(copy, Everyone);
}

QList<WindowId> XSession::mappedWindows(const QString& title) const
{
    // The search ignores case: each match's own title is compared.
    QList<WindowId> windows;
    for (const ShownWindow& shown :
         viewableWindows({QStringLiteral("--name"), anchoredPattern(title)}))
        if (shown.title == title)
            windows.append(shown.window);
    return windows;
}

QList<ShownWindow> XSession::viewableWindows(const QStringList& criteria) const
{
    // No --sync: it polls only every half second. A window destroyed while xdotool walks the
    // tree (Wine destroys each menu as it closes) makes it die of an X error, with nothing
    // printed: that search is made again.
    const QStringList arguments =
        QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + criteria;
    ToolResult search = run(QStringLiteral("xdotool"), arguments);
    for (int retry = 0; retry < 20 && search.err.contains("X Error"); ++retry)
        search = run(QStringLiteral("xdotool"), arguments);
    QList<ShownWindow> shown;
    for (const QByteArray& line : search.out.split('\n')) {
        bool isNumber = false;
        const WindowId window = line.trimmed().toUInt(&isNumber);
        if (!isNumber)
            continue;
        const ToolResult info =
            run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), idText(window)});
        if (info.ok() && info.out.contains("Map State: IsViewable"))
            shown.append(
                {window, titleOf(info.out), info.out.contains("Override Redirect State: yes")});
    }
    return shown;
}

std::optional<WindowId> XSession::waitForWindow(const QString& title, int timeoutMs) const
{
    std::optional<WindowId> found;
    const auto shown = [&] {
        const QList<WindowId> windows = mappedWindows(title);
        if (!windows.isEmpty())
            found = windows.first();
        return found.has_value();
    };
    return QTest::qWaitFor(shown, timeoutMs) ? found : std::nullopt;
}

std::optional<WindowGeometry> XSession::geometry(WindowId window) const
{
    // xdotool's getwindowgeometry reports the frame's place under a window manager; xwininfo's
    // absolute corner is the window's own.
    const ToolResult info =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), idText(window)});
    const auto x = field(info.out, "Absolute upper-left X");
    const auto y = field(info.out, "Absolute upper-left Y");
    const auto width = field(info.out, "Width");
    const auto height = field(info.out, "Height");
    if (!info.ok() || !x || !y || !width || !height)
        return std::nullopt;
    WindowGeometry geometry{QRect(*x, *y, *width, *height), QMargins()};

    const ToolResult extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), idText(window),
                                                             QStringLiteral("_NET_FRAME_EXTENTS")});
    static const QRegularExpression values(
        QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto match = values.match(QString::fromUtf8(extents.out));
    if (match.hasMatch()) // left, right, top, bottom
        geometry.frame = QMargins(match.captured(1).toInt(), match.captured(3).toInt(),
                                  match.captured(2).toInt(), match.captured(4).toInt());
    return geometry;
}

std::optional<qint64> XSession::windowPid(WindowId window) const
{
    const ToolResult pid = run(QStringLiteral("xprop"), {QStringLiteral("-id"), idText(window),
                                                         QStringLiteral("_NET_WM_PID")});
    static const QRegularExpression value(QStringLiteral("=\\s*(\\d+)"));
    const auto match = value.match(QString::fromUtf8(pid.out));
    if (!pid.ok() || !match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

QList<qint64> XSession::processesOf(const QString& executable) const
{
    const QString wanted = QFileInfo(executable).canonicalFilePath();
    const QByteArray onThisDisplay = "DISPLAY=" + m_display.toLocal8Bit();
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        const QString folder = QStringLiteral("/proc/") + entry;
        // A process that has ended but not yet been reaped has no executable any more.
        if (!isPid || QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget() != wanted)
            continue;
        QFile environment(folder + QStringLiteral("/environ"));
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(onThisDisplay))
            found << pid;
    }
    return found;
}

bool XSession::focus(WindowId window, int timeoutMs) const
{
    // windowactivate without --sync: with --sync it never returns while a modal window is up.
    const QString activate = m_windowManager.state() == QProcess::Running
                                 ? QStringLiteral("windowactivate")
                                 : QStringLiteral("windowfocus");
    // Asked again now and then: a request made while the window manager was busy may be lost.
    int attempt = 0;
    const auto focused = [&] {
        const ToolResult focus = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        if (focus.ok() && focus.out.trimmed() == idText(window).toLatin1())
            return true;
        if (attempt++ % 50 == 0)
            run(QStringLiteral("xdotool"), {activate, idText(window)});
        return false;
    };
    return QTest::qWaitFor(focused, timeoutMs);
}

bool XSession::pressKeys(WindowId window, const QString& keys) const
{
    // Not `key --window`: keys sent as synthetic events to a window are now and then lost.
    if (!focus(window))
        return false;
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} +
                                              keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        .ok();
}

bool XSession::movePointer(QPoint place) const
{
    // No --sync: it never returns when the pointer is already there.
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(place.x()),
                                           QString::number(place.y())})
        .ok();
}

bool XSession::movePointer(QPoint place, int screen) const
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--screen"), QString::number(screen),
                QString::number(place.x()), QString::number(place.y())})
        .ok();
}

bool XSession::paintRoot(const QString& colour) const
{
    return run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), colour}).ok();
}

bool XSession::paintRootColumns(const QString& even, const QString& odd) const
{
    QTemporaryFile bitmap;
    if (!bitmap.open())
        return false;
    // The X bitmap reader wants the array's opening brace and its bytes apart.
    bitmap.write("#define c_width 2\n#define c_height 1\nstatic char c_bits[] = {\n   0x01 };\n");
    bitmap.close();
    return run(QStringLiteral("xsetroot"),
               {QStringLiteral("-bitmap"), bitmap.fileName(), QStringLiteral("-fg"), even,
                QStringLiteral("-bg"), odd})
        .ok();
}

bool XSession::paintRoot(const QImage& picture) const
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("tinctor-root-XXXXXX.png")));
    if (!file.open() || !picture.save(&file, "PNG"))
        return false;
    file.close();
    // WORKAROUND: display exits with status 1 when it has painted the root; whether it has is
    // read back from the screen instead.
    if (!run(QStringLiteral("display"),
             {QStringLiteral("-window"), QStringLiteral("root"), file.fileName()}, 30000)
             .finished)
        return false;
    const QImage shown = screenshot();
    const QRect corners = picture.rect() & shown.rect();
    for (const QPoint point : {corners.topLeft(), corners.bottomRight(), corners.center()}) {
        if (corners.isEmpty() || shown.pixel(point) != (picture.pixel(point) | 0xff000000u))
            return false;
    }
    return true;
}

std::optional<QByteArray> XSession::clipboard() const
{
    QStringList environment;
    if (!m_clipboardAuthority.isEmpty())
        environment << QStringLiteral("XAUTHORITY=") + m_clipboardAuthority;
    const ToolResult text =
        run(QStringLiteral("xclip"),
            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
            environment);
    if (!text.ok())
        return std::nullopt;
    return text.out;
}

bool XSession::copyElsewhere(const QByteArray& text) const
{
    QTemporaryFile file;
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return false;
    return run(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"),
                                         QStringLiteral("clipboard"), file.fileName()})
        .ok();
}

QImage XSession::picture(const QString& window) const
{
    // A window that has just gone makes import wait for a click on another: the timeout ends it.
    const ToolResult shot =
        run(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"), window,
                                       QStringLiteral("png:-")});
    if (!shot.ok())
        return {};
    return QImage::fromData(shot.out, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage XSession::screenshot() const
{
    return picture(QStringLiteral("root"));
}

QImage XSession::screenshot(WindowId window) const
{
    return picture(idText(window));
}

bool XSession::killServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return false;
    m_server.kill();
    return m_server.waitForFinished(10000);
}

QString XSession::untrustedAuthority() const
{
    const QString file = m_scratch.filePath(QStringLiteral("untrusted.xauth"));
    QFile cookies(file);
    if (!cookies.open(QIODevice::WriteOnly))
        return {};
    cookies.close();
    // Timeout 0: the cookie stays good however long the test waits between clients.
    const ToolResult made =
        run(QStringLiteral("xauth"),
            {QStringLiteral("-f"), file, QStringLiteral("generate"), m_display, QStringLiteral("."),
             QStringLiteral("untrusted"), QStringLiteral("timeout"), QStringLiteral("0")});
    return made.ok() && QFileInfo(file).size() > 0 ? file : QString();
}

} // namespace tinctor::e2e
