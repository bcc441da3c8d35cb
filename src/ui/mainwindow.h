#pragma once

#include <QWidget>

#include <memory>

class QMenu;

namespace tinctor {
class CaptureLoop;
}

namespace tinctor::ui {

class CapturePanel;
class ClipboardExport;
class CompositionPanel;
class Dialogs;
class FindCommand;
class ModeSwitch;

// The main window (object name "Form1", as screen readers and the tests know it): both panels,
// the buttons, the capture timer and the copy menu. The panels and the mode switch keep the
// program's state; the window wires them to its controls.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    CaptureLoop& captureLoop() { return *m_loop; }
    const CaptureLoop& captureLoop() const { return *m_loop; }
    QMenu& copyMenu() { return *m_copyMenu; }
    const ModeSwitch& modeSwitch() const { return *m_mode; }

private:
    void connectButtons();
    void connectCopies();
    void showInfo();
    void exit();

    Dialogs& m_dialogs;
    CaptureLoop* m_loop;
    QMenu* m_copyMenu;
    std::unique_ptr<ModeSwitch> m_mode;
    std::unique_ptr<CapturePanel> m_capture;
    std::unique_ptr<CompositionPanel> m_composition;
    std::unique_ptr<FindCommand> m_find;
    std::unique_ptr<ClipboardExport> m_clipboard;
};

} // namespace tinctor::ui
