#pragma once

#include "xsession.h"

#include <QColor>
#include <QPoint>

namespace tinctor::e2e {

// Drives the real program from outside, as a user would: keys to its window, the pointer over
// the screen, the copy menu, and what its swatch shows on the screen.
class TinctorDriver final {
public:
    // The copy menu's items, in its order.
    enum class Copy { Rgb, Hex, Percent, Packed, Html };

    TinctorDriver(XSession& session, const ClientOptions& options = {});
    // The same for a program the session has already started: the Windows build under Wine.
    TinctorDriver(XSession& session, QProcess& started);

    // False, with the reason in errorString(), when the main window did not come up.
    bool isReady() const { return m_window.has_value(); }
    QString errorString() const { return m_error; }
    WindowId window() const { return *m_window; }
    QProcess& process() const { return *m_process; }

    // Types keys into the main window, a short while apart: a button's access key clicks it
    // only after a press animation, and the next key may need what that click shows. Returns
    // once they are typed: a caller that needs what the last one does waits for that to show.
    bool keys(const QString& keys) const;
    // To the capture panel, and capture on.
    bool startCapture() const { return keys(QStringLiteral("alt+p alt+a")); }

    // Chooses an item of the copy menu with the keyboard, and gives back what then stands on
    // the clipboard. From the composition panel the message that comes first is answered. The
    // menu stays open menuOpenMs longer than the keys take.
    std::optional<QByteArray> copy(Copy item, bool answerMessage = false, int menuOpenMs = 0) const;

    // The colour the capture panel's swatch shows on the screen.
    QColor captureSwatch() const;
    // Waits until the capture swatch shows colour; false when it does not within the timeout.
    bool waitForCaptureSwatch(const QColor& colour, int timeoutMs = 10000) const;

    // Where a point of the main window's own area, in its design pixels, lies on the screen.
    QPoint onScreen(QPoint designPixel) const;

private:
    void awaitMainWindow();
    // The program's viewable windows, found by its process rather than by title: what title a
    // popup carries is the toolkit's choice, and Wine's under Wine; and another copy of the
    // program, or any window of the same title, is not this one.
    QList<ShownWindow> shownWindows() const;
    QList<WindowId> shownIds() const;
    // A popup (or a framed window) of the program's that shows now and was not among before.
    std::optional<WindowId> newlyShown(const QList<WindowId>& before, bool popup) const;
    // Answers the composition's message with Return once it is shown: a framed window of the
    // program's that was not among shownBefore, taken before the menu was opened.
    bool answerMessageBox(const QList<WindowId>& shownBefore) const;

    XSession& m_session;
    QProcess* m_process;
    std::optional<WindowId> m_window;
    // The main window's _NET_WM_PID: the process whose windows the driver looks for. Under Wine
    // it is the Windows program's own Unix process, which the test started.
    qint64 m_pid = 0;
    QString m_error;
    qreal m_scale = 1;
};

} // namespace tinctor::e2e
