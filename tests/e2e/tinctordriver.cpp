#include "tinctordriver.h"

#include <QTest>

namespace tinctor::e2e {

namespace {

// The capture swatch's middle, in the main window's design pixels: the panel's place, its
// border, and the swatch's place and half its size.
constexpr QPoint CaptureSwatchMiddle{8 + 1 + 120 + 108, 32 + 1 + 136 + 24};
constexpr QSize DesignSize{364, 265};

// Between keys: longer than a button's press animation, after which its click runs.
constexpr int KeyDelayMs = 250;
// Bounds for a program that never answers: each wait ends as soon as the menu, the message or
// the copy comes, and a build under a sanitizer on a loaded machine can take seconds for each.
constexpr int ShowTimeoutMs = 30000;
constexpr int StartTimeoutMs = 60000;
// A copy of the very text already on the clipboard changes nothing there, so that wait can only
// end by its bound: short, yet longer than a loaded build takes to copy.
constexpr int CopyTimeoutMs = 8000;

} // namespace

TinctorDriver::TinctorDriver(XSession& session, const ClientOptions& options)
    : m_session(session)
    , m_process(&session.startTinctor(options))
{
    awaitMainWindow();
}

TinctorDriver::TinctorDriver(XSession& session, QProcess& started)
    : m_session(session)
    , m_process(&started)
{
    awaitMainWindow();
}

void TinctorDriver::awaitMainWindow()
{
    // Ends on the window, or on the program's end; the bound is only for a program that hangs,
    // and is long enough for a debug build starting on a machine busy with other tests.
    const auto shownOrEnded = [this] {
        const QList<WindowId> windows = m_session.mappedWindows(QStringLiteral("Tinctor"));
        if (!windows.isEmpty())
            m_window = windows.first();
        return m_window.has_value() || m_process->state() == QProcess::NotRunning;
    };
    if (!QTest::qWaitFor(shownOrEnded, StartTimeoutMs) || !m_window) {
        m_error = QStringLiteral("no main window: %1")
                      .arg(QString::fromLocal8Bit(m_process->readAllStandardError()));
        return;
    }
    if (const auto place = m_session.geometry(*m_window))
        m_scale = qreal(place->client.width()) / DesignSize.width();
    // Set before the window is mapped, by the toolkit on X11 and by Wine alike.
    const std::optional<qint64> pid = m_session.windowPid(*m_window);
    if (!pid) {
        m_error = QStringLiteral("the main window names no process (_NET_WM_PID)");
        m_window.reset();
        return;
    }
    m_pid = *pid;
}

QList<ShownWindow> TinctorDriver::shownWindows() const
{
    return m_session.viewableWindows({QStringLiteral("--pid"), QString::number(m_pid)});
}

QList<WindowId> TinctorDriver::shownIds() const
{
    QList<WindowId> ids;
    for (const ShownWindow& shown : shownWindows())
        ids << shown.window;
    return ids;
}

std::optional<WindowId> TinctorDriver::newlyShown(const QList<WindowId>& before, bool popup) const
{
    for (const ShownWindow& shown : shownWindows())
        if (shown.popup == popup && !before.contains(shown.window))
            return shown.window;
    return std::nullopt;
}

bool TinctorDriver::keys(const QString& keys) const
{
    if (!m_session.focus(*m_window))
        return false;
    const QStringList typing =
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(KeyDelayMs)} +
        keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return m_session.run(QStringLiteral("xdotool"), typing).ok();
}

std::optional<QByteArray> TinctorDriver::copy(Copy item, bool answerMessage, int menuOpenMs) const
{
    const std::optional<QByteArray> before = m_session.clipboard();
    // What shows before the menu is opened: the main window, and a message of an earlier copy
    // that may still be on its way out.
    const QList<WindowId> shownBefore = shownIds();
    if (!keys(QStringLiteral("alt+c")))
        return std::nullopt;
    // The menu is a popup window of the program's own that was not shown before: the toolkit on
    // X11 maps the same window again each time, Wine makes a new one. Keys typed before it is up
    // would reach the main window instead (a slow build opens it late).
    if (!QTest::qWaitFor([&] { return newlyShown(shownBefore, true).has_value(); }, ShowTimeoutMs))
        return std::nullopt;
    QTest::qWait(menuOpenMs);
    // From no item chosen, Down reaches the first item: counted from the top, an item keeps its
    // keys when another is added below it.
    QStringList menuKeys;
    for (int i = 0; i <= int(item); ++i)
        menuKeys << QStringLiteral("Down");
    menuKeys << QStringLiteral("Return");
    if (!keys(menuKeys.join(QLatin1Char(' '))))
        return std::nullopt;
    // The composition's message comes up once the menu has gone: a Return typed before then would
    // reach the main window's focused button instead.
    if (answerMessage && !answerMessageBox(shownBefore))
        return std::nullopt;
    // The copy comes when the event loop gets to the choice: wait until the clipboard holds other
    // text (a copy of the very same text times out here and is read all the same).
    // WORKAROUND: Wine: while the program fills the clipboard, a read of the X clipboard now and
    // then gives nothing: that is no copy yet.
    std::optional<QByteArray> now;
    const bool changed = QTest::qWaitFor(
        [&] { return (now = m_session.clipboard()).has_value() && now != before; }, CopyTimeoutMs);
    if (!changed)
        now = m_session.clipboard(); // the same text, or none: what is there is the answer
    return now;
}

bool TinctorDriver::answerMessageBox(const QList<WindowId>& shownBefore) const
{
    // The box is framed by the window manager, so no popup: not even a menu that is still on its
    // way out. Nor the main window, nor an earlier copy's box, which were shown before.
    std::optional<WindowId> box;
    const auto boxShown = [&] { return (box = newlyShown(shownBefore, false)).has_value(); };
    return QTest::qWaitFor(boxShown, ShowTimeoutMs) &&
           m_session.pressKeys(*box, QStringLiteral("Return"));
}

QPoint TinctorDriver::onScreen(QPoint designPixel) const
{
    const auto place = m_session.geometry(*m_window);
    if (!place)
        return {};
    return place->client.topLeft() + (QPointF(designPixel) * m_scale).toPoint();
}

QColor TinctorDriver::captureSwatch() const
{
    const QImage screen = m_session.screenshot();
    const QPoint middle = onScreen(CaptureSwatchMiddle);
    if (screen.isNull() || !screen.rect().contains(middle))
        return {};
    return screen.pixelColor(middle);
}

bool TinctorDriver::waitForCaptureSwatch(const QColor& colour, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return captureSwatch() == colour; }, timeoutMs);
}

} // namespace tinctor::e2e
