#pragma once

#include "dialogs.h"

namespace tinctor::ui {

// The toolkit's own message and input boxes, beep and override cursor.
class QtDialogs final : public Dialogs {
public:
    QtDialogs() = default;
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    void showMessage(QWidget* parent, const QString& prompt, MessageIcon icon,
                     const QString& title) override;
    QString askText(QWidget* parent, const QString& prompt, const QString& title,
                    const QString& defaultAnswer) override;
    void beep() override;
    void setBusyPointer(bool busy) override;

private:
    // The override cursor stacks: it is pushed once when the pointer turns busy and popped once
    // when it turns back, never more.
    bool m_busy = false;
};

} // namespace tinctor::ui
