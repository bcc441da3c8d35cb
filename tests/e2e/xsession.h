#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace tinctor::e2e {

// An X window id, as the X tools print it.
using WindowId = quint32;

struct ToolResult {
    bool finished = false; // false when the tool could not start or ran out of time
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return finished && exitCode == 0; }
};

// A viewable window, as xwininfo tells of it.
struct ShownWindow {
    WindowId window;
    QString title;
    // Override-redirect: a menu or the like, which the window manager never frames.
    bool popup;
};

struct WindowGeometry {
    QRect client;   // the window's own area, in root coordinates
    QMargins frame; // what the window manager puts around it

    QRect outer() const { return client.marginsAdded(frame); }
};

// How a program under test is started. By default it runs on the session's display with the
// session's private runtime directory.
struct ClientOptions {
    QStringList arguments = {};
    QString runtimeDir = {};             // empty: the session's own
    std::optional<QString> display = {}; // unset: the session's display; empty: no DISPLAY
    QStringList environment = {};        // "NAME=value", set after everything else
    // Runs it as this user, in the user's own group and no other; only a test run as root can.
    std::optional<uint> userId = {};
    // A folder the program sees as /tmp, the system's temporary directory, in a mount namespace
    // of its own; only a test run as root can, and with its own files elsewhere (the X server's
    // socket is reached in the abstract namespace). Empty: the real /tmp.
    QString systemTemporary = {};
    // For startTinctor: a copy of the program to start in place of the built one (empty: that).
    QString program = {};
};

// A private X server (Xvfb, on a display number it picks itself) with, optionally, openbox on
// it, for tests that drive the real program from outside. Everything started here is stopped
// when the session ends, and dies with the test process should that crash.
class XSession final {
public:
    struct Options {
        QSize screen{1280, 1024};
        bool windowManager = true;
        int depth = 24;  // bits per pixel of the screen
        int screens = 1; // X screens alike, :N.0 and on; the programs start on the first
        // The class of the root window's visual, as Xvfb's -cc takes it (4 TrueColor, 5
        // DirectColor...); unset: the server's choice for the depth.
        std::optional<int> rootClass = {};
        // The window manager and its arguments; empty: openbox. It is waited for until it says
        // it runs (EWMH), as one still starting may lose a client's request to map a window;
        // one that speaks no EWMH (twm) says nothing of being ready, and is only started.
        QStringList windowManagerCommand = {};
        bool windowManagerAnnounces = true;
    };

    explicit XSession(const Options& options);
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False, with the reason in errorString(), when the server or window manager did not start.
    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }
    QString display() const { return m_display; }
    QString runtimeDir() const { return m_runtime.path(); }

    // Runs an X tool on this display and waits for it; one that outlives the timeout is killed.
    ToolResult run(const QString& tool, const QStringList& arguments, int timeoutMs = 10000) const;
    // The same, with more settings ("NAME=value") in the tool's environment.
    ToolResult run(const QString& tool, const QStringList& arguments,
                   const QStringList& environment, int timeoutMs = 10000) const;

    // Starts a program under test; the session owns it and kills it if it still runs at the end.
    QProcess& startClient(const QString& program, const ClientOptions& options = {});
    QProcess& startTinctor(const ClientOptions& options = {});

    // The viewable windows whose title is exactly title.
    QList<WindowId> mappedWindows(const QString& title) const;
    // The viewable windows xdotool's search finds by these criteria (--name PATTERN, --pid PID),
    // each checked again by xwininfo.
    QList<ShownWindow> viewableWindows(const QStringList& criteria) const;
    // Polls until a window titled title is viewable; nullopt after the timeout.
    std::optional<WindowId> waitForWindow(const QString& title, int timeoutMs = 15000) const;

    std::optional<WindowGeometry> geometry(WindowId window) const;
    std::optional<qint64> windowPid(WindowId window) const;
    // The running processes of that executable that were started on this display, however far
    // from the test they were started.
    QList<qint64> processesOf(const QString& executable) const;

    // Gives the window the keyboard focus and waits until it has it.
    bool focus(WindowId window, int timeoutMs = 10000) const;
    // Types keys (xdotool names, such as "alt+e") into the window through the XTEST extension,
    // as a real keyboard would, once the window has the focus.
    bool pressKeys(WindowId window, const QString& keys) const;
    bool movePointer(QPoint place) const;
    bool movePointer(QPoint place, int screen) const;

    bool paintRoot(const QString& colour) const; // "#rrggbb"
    // A root of one-pixel columns, red (or even) on even x and blue (or odd) on odd x: only the
    // exact physical pixel under the pointer has the right colour.
    bool paintRootColumns(const QString& even = QStringLiteral("#ff0000"),
                          const QString& odd = QStringLiteral("#0000ff")) const;
    // A root showing picture from its top-left corner (ImageMagick's display), pixel for pixel.
    bool paintRoot(const QImage& picture) const;
    // What the CLIPBOARD selection holds as text; nullopt when no one owns it.
    std::optional<QByteArray> clipboard() const;
    // Puts text on the clipboard as another program would: xclip, which takes it at the server's
    // time and serves it until someone else copies.
    bool copyElsewhere(const QByteArray& text) const;
    // The whole screen, or a window's own area as it shows on it; a null image on failure.
    QImage screenshot() const;
    QImage screenshot(WindowId window) const;

    // Kills the X server outright, as a crash would, and waits until it is gone.
    bool killServer();
    // Kills the window manager outright (SIGKILL), with whatever it started, as a crash would.
    bool killWindowManager();

    // A cookie file through which a program connects as an untrusted client, as `ssh -X` connects
    // a remote one: the server refuses it other clients' pixels, the root window's among them.
    // Empty when it cannot be made.
    QString untrustedAuthority() const;
    // The clipboard is read through this cookie file from now on (empty: as a trusted client):
    // an untrusted program hands its selection only to untrusted readers.
    void setClipboardAuthority(const QString& file) { m_clipboardAuthority = file; }

private:
    bool startServer(const Options& options);
    bool startWindowManager(const QStringList& command, bool announces);
    bool waitForWindowManager(int timeoutMs) const;
    QString log(const QString& name) const;
    QProcessEnvironment toolEnvironment() const;
    QProcessEnvironment clientEnvironment(const ClientOptions& options) const;
    QImage picture(const QString& window) const;
    static void stop(QProcess& process, int graceMs);
    QString tinctorFor(const ClientOptions& options);
    static bool reachableCopy(const QString& program, const QString& folder);
    static void keepSanitizerFilesReachable(QProcessEnvironment& environment,
                                            const QString& systemTemporary);

    QTemporaryDir m_runtime;
    QTemporaryDir m_scratch; // the window manager's configuration and cache
    QProcess m_server;
    QProcess m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_clients;
    QString m_display;
    QString m_error;
    QString m_clipboardAuthority;
    bool m_ready = false;
};

} // namespace tinctor::e2e
