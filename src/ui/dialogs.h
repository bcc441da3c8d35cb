#pragma once

#include <QString>

class QWidget;

namespace tinctor::ui {

enum class MessageIcon { None, Warning, Information };

// Everything the program asks of the user or signals to them outside its windows: message and
// input boxes, the beep and the busy pointer. The program uses the toolkit's; tests script it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box with one OK button; returns when the user has closed it.
    virtual void showMessage(QWidget* parent, const QString& prompt, MessageIcon icon,
                             const QString& title) = 0;

    // A modal box with a text field holding defaultAnswer; gives back the field's text when the
    // user confirms, and an empty text when the user cancels or closes it.
    virtual QString askText(QWidget* parent, const QString& prompt, const QString& title,
                            const QString& defaultAnswer) = 0;

    virtual void beep() = 0;

    // The busy pointer over the whole application, on or off. Setting the state it is already in
    // changes nothing.
    virtual void setBusyPointer(bool busy) = 0;

protected:
    Dialogs() = default;
    Dialogs(const Dialogs&) = default;
    Dialogs& operator=(const Dialogs&) = default;
};

// Turns the busy pointer off when it goes out of scope, whichever way a command ends.
class BusyPointerGuard final {
public:
    explicit BusyPointerGuard(Dialogs& dialogs)
        : m_dialogs(dialogs)
    {}
    ~BusyPointerGuard() { m_dialogs.setBusyPointer(false); }
    BusyPointerGuard(const BusyPointerGuard&) = delete;
    BusyPointerGuard& operator=(const BusyPointerGuard&) = delete;

    void on() { m_dialogs.setBusyPointer(true); }

private:
    Dialogs& m_dialogs;
};

} // namespace tinctor::ui
