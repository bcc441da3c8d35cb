#pragma once

#include <memory>

class QWidget;

namespace tinctor::app {

// Another X client may destroy a window of this program outright (xdotool windowclose, say), or
// withdraw it (xdotool windowunmap), and the toolkit tells the program nothing of it. While the
// watch lives, the program ends when its main window is destroyed, with status 0, as if the
// window had been closed; any other window of its own that goes that way is closed as from its
// frame, so that no box nobody can see keeps the program waiting. A main window withdrawn by
// another client is mapped again where it was, minimised if it was, at most once a second; one
// the window manager minimises or hides and keeps, or the program hides itself, is left alone.
// Where the toolkit does not use X11 it does nothing.
class LostWindowWatch final {
public:
    explicit LostWindowWatch(QWidget& mainWindow);
    ~LostWindowWatch();
    LostWindowWatch(const LostWindowWatch&) = delete;
    LostWindowWatch& operator=(const LostWindowWatch&) = delete;

    // Brings the main window back to the user, as a later start asks: shown, however it was
    // hidden, no longer minimised, raised, and made the active window where the platform lets a
    // program do that.
    void bringBack();

private:
    class Filter;
    QWidget& m_mainWindow;
    std::unique_ptr<Filter> m_filter;
};

} // namespace tinctor::app
