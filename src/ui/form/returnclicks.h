#pragma once

#include <QObject>

class QAbstractButton;

namespace tinctor::ui {

// Return and Enter on a focused button click it, as Space does: on the desktop this program was
// first made for, Enter presses the focused button, and its users press it here too.
class ReturnClicks final : public QObject {
    Q_OBJECT

public:
    explicit ReturnClicks(QObject* parent = nullptr);

    void watch(QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tinctor::ui
