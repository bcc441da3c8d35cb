#pragma once

#include <QLabel>

namespace tinctor::ui {

// A label of a designed form: plain text only, an optional one-pixel border, and a click.
class FormLabel final : public QLabel {
    Q_OBJECT

public:
    explicit FormLabel(QWidget* parent = nullptr);

    void setBorder(bool on);
    bool hasBorder() const { return m_border; }

signals:
    // A press and release of the left button, both on the label.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_border = false;
    bool m_pressed = false;
};

} // namespace tinctor::ui
