#pragma once

#include "fakescreensampler.h"
#include "scripteddialogs.h"

#include "ui/mainwindow.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QPushButton;
class QScrollBar;

namespace tinctor::test {

// The base of the tests that drive the main window in-process: a fresh window for every test
// function, on a scripted screen and with scripted dialogs, and short ways to its controls.
class WindowTestCase : public QObject {
    Q_OBJECT

protected:
    // Makes the window; a test class with an init() of its own calls it first.
    void makeWindow();

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return m_window->findChild<T*>(name);
    }
    QString text(const QString& label) const;
    // The captions of a red, green and blue readout array: texts("RG").
    QStringList texts(const QString& array) const;
    QPushButton* button(const QString& name) const;
    QScrollBar* bar(int index) const;

    // One capture tick with the screen showing colour.
    void sample(SampledColour colour);
    // Sets the three bars, red first.
    void compose(int red, int green, int blue);

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ui::MainWindow> m_window;
    FakeScreenSampler* m_screen = nullptr;

private slots:
    void init() { makeWindow(); }
    void cleanup();
};

} // namespace tinctor::test
