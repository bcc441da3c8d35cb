#pragma once

#include <QScrollBar>

namespace tinctor::ui {

// A horizontal scroll bar of a designed form that also answers the keyboard: arrows step by one,
// Page Up and Page Down by a page, Home and End go to the ends. With the keyboard focus it wears
// the style's focus frame, as the buttons do.
class FormScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    explicit FormScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tinctor::ui
