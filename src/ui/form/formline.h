#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

namespace tinctor::ui {

// A one-pixel line of a designed form, drawn between two points of its container; a level or
// upright one lies on whole device pixels at any device pixel ratio.
class FormLine final : public QWidget {
    Q_OBJECT

public:
    // line is in the container's pixels; an invalid colour draws in the text colour.
    FormLine(QLine line, QColor colour, QWidget* parent);

    QLine line() const { return m_line; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine m_line;
    QColor m_colour;
};

} // namespace tinctor::ui
