#pragma once

#include <QFrame>

namespace tinctor::ui {

// A panel of a designed form: a sunken one-pixel frame around its controls, on whole device
// pixels at any device pixel ratio.
class FormPanel final : public QFrame {
    Q_OBJECT

public:
    explicit FormPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tinctor::ui
