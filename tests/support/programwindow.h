#pragma once

#include "capture/screensampler.h"
#include "scripteddialogs.h"
#include "ui/mainwindow.h"

#include <QString>

class QLabel;

namespace tinctor::test {

// The main window as the program builds it, with the back end the factory picks here, and its
// messages and questions scripted. For the end-to-end tests that drive it as a user does.
class ProgramWindow final {
public:
    ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // Out of the way, as a user moves the window off what they read.
    void minimise() { m_window.showMinimized(); }

    void switchCapture();
    bool capturing() const;
    ScreenPoint pointer() const;
    QString packed() const;
    QLabel* label(const QString& name) const;
    const ScriptedDialogs& dialogs() const { return m_dialogs; }

private:
    ScriptedDialogs m_dialogs;
    ui::MainWindow m_window;
};

} // namespace tinctor::test
