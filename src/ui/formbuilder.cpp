/*
 * Turns a static form description into live Qt widgets. buildForm first gives the window its
 * object name, title, fixed size, font and optional background. It then creates one widget per
 * control in stacking order, sets its name, place, font, enabled state, focus and size, and
 * records each panel as a container for the controls that follow. Line descriptions become
 * FormLine widgets inside their containers once every control exists, and the tab chain is linked
 * last from the collected stops. The make helpers share the palette and font helpers, and each
 * reads only the parts of a ControlSpec its kind uses.
 */
#include "formbuilder.h"

#include "formlabel.h"
#include "formline.h"
#include "formscrollbar.h"
#include "swatch.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace tinctor::ui {

namespace {

// Scroll bars span 0 to this value, and an arrow click moves them by 1.
constexpr int ScrollMaximum = 255;
// The page step, used by trough clicks and the page keys: from 0, one trough click lands on 8.
constexpr int ScrollLargeStep = 8;

// An unset colour becomes a default QColor, which Qt treats as invalid. Most callers test isSet
// first, but line colours are passed on as they are.
QColor toColour(Rgb rgb)
{
    return rgb.isSet() ? QColor(rgb.red, rgb.green, rgb.blue) : QColor();
}

QFont fontOf(FontKind kind, const QFont& windowFont)
{
    // Each family is followed by a free one of nearly the same metrics, so that texts fit the
    // places the forms were designed with wherever the first is not installed.
    auto font = [](QStringList families, qreal points, QFont::Weight weight) {
        QFont f;
        f.setFamilies(families);
        f.setPointSizeF(points);
        f.setWeight(weight);
        return f;
    };
    const QStringList sans{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("Arial")};
    // FontKind::Window, and any value the switch does not list, yields the fallback. buildForm
    // passes the window's current font for the form and the container's font for each control, so
    // such controls inherit it.
    switch (kind) {
    case FontKind::SansBold:
        return font(sans, 8.25, QFont::Bold);
    case FontKind::SansRegular:
        return font(sans, 8.25, QFont::Normal);
    case FontKind::Courier:
        return font({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, 8.25,
                    QFont::Normal);
    case FontKind::TitleSerif:
        return font({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, 18,
                    QFont::Bold);
    case FontKind::Window:
        break;
    }
    return windowFont;
}

// Only the Window role needs autoFillBackground, because a child widget does not paint its window
// colour otherwise; the Button and Base roles are painted by the style as part of the control.
void setBackground(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    if (role == QPalette::Window)
        widget.setAutoFillBackground(true);
}

void setForeground(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// Centre wins over RightText when both bits are set, and neither gives left; text is always
// centred vertically. Example: Centre | Border gives AlignHCenter | AlignVCenter.
Qt::Alignment alignmentOf(unsigned look)
{
    const Qt::Alignment horizontal = (look & Centre) != 0      ? Qt::AlignHCenter
                                     : (look & RightText) != 0 ? Qt::AlignRight
                                                               : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

QWidget* makeLabel(const ControlSpec& spec, QWidget* parent)
{
    auto* label = new FormLabel(parent);
    label->setText(QString::fromUtf8(spec.text));
    label->setAlignment(alignmentOf(spec.look));
    label->setBorder((spec.look & Border) != 0);
    // Transparent drops the background even when a colour is given, so the container's colour or
    // image shows behind the text.
    if ((spec.look & Transparent) == 0 && spec.back.isSet())
        setBackground(*label, QPalette::Window, toColour(spec.back));
    if (spec.fore.isSet())
        setForeground(*label, QPalette::WindowText, toColour(spec.fore));
    return label;
}

QWidget* makeImage(const ControlSpec& spec, QWidget* parent)
{
    auto* image = new FormLabel(parent);
    // The text is the pixmap's file or resource path, such as ":/gradient.png". Stretch scales the
    // pixmap to the label's size; otherwise it sits at the top left at its own size.
    image->setPixmap(QPixmap(QString::fromUtf8(spec.text)));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents((spec.look & Stretch) != 0);
    image->setBorder((spec.look & Border) != 0);
    return image;
}

QWidget* makeButton(const ControlSpec& spec, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(spec.text), parent);
    // Inside a QDialog a QPushButton is otherwise made auto-default, and Return would press
    // whichever button has focus.
    button->setAutoDefault(false);
    if (spec.back.isSet())
        setBackground(*button, QPalette::Button, toColour(spec.back));
    return button;
}

// The spec's colours are ignored: every panel takes the application palette's Button colour as its
// window colour.
QWidget* makePanel(const ControlSpec&, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    // A panel wears the toolkit's plain control colour over the window's own background.
    setBackground(*panel, QPalette::Window, QApplication::palette().color(QPalette::Button));
    return panel;
}

QWidget* makeScrollBar(const ControlSpec&, QWidget* parent)
{
    auto* bar = new FormScrollBar(parent);
    // The spec is not read, so every bar starts at 0 with the same steps.
    bar->setRange(0, ScrollMaximum);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(ScrollLargeStep);
    // A drag reports its value only when the thumb is let go; arrows, trough and keys at once.
    bar->setTracking(false);
    return bar;
}

QWidget* makeList(const ControlSpec& spec, QWidget* parent)
{
    // ListBox gives a list widget and DropDownList a combo box. Their colours go on Base and Text,
    // the roles the item area and its text are painted with.
    QWidget* list = spec.kind == Kind::ListBox ? static_cast<QWidget*>(new QListWidget(parent))
                                               : new QComboBox(parent);
    if (spec.back.isSet())
        setBackground(*list, QPalette::Base, toColour(spec.back));
    if (spec.fore.isSet())
        setForeground(*list, QPalette::Text, toColour(spec.fore));
    return list;
}

QWidget* makeControl(const ControlSpec& spec, QWidget* parent)
{
    switch (spec.kind) {
    case Kind::Button:
        return makeButton(spec, parent);
    case Kind::Label:
        return makeLabel(spec, parent);
    case Kind::Panel:
        return makePanel(spec, parent);
    case Kind::Swatch:
        return new Swatch(parent);
    case Kind::ScrollBar:
        return makeScrollBar(spec, parent);
    case Kind::Image:
        return makeImage(spec, parent);
    case Kind::ListBox:
    case Kind::DropDownList:
        return makeList(spec, parent);
    }
    return nullptr;
}

// Places are measured from the container's inner top-left corner, inside its border.
QRect placeOf(const ControlSpec& spec, const QWidget& container)
{
    // With a one-pixel sunken panel the contents rectangle starts one pixel in, so a child at left
    // and top 0 sits just inside the frame rather than on it.
    const QPoint inner = container.contentsRect().topLeft();
    return {inner.x() + twipsToPixels(spec.left), inner.y() + twipsToPixels(spec.top),
            twipsToPixels(spec.width), twipsToPixels(spec.height)};
}

void orderTabs(std::vector<std::pair<int, QWidget*>> stops)
{
    // The stable sort keeps controls with equal tab indices in creation order, and each adjacent
    // pair is then chained. With zero or one stop nothing is linked. Example: indices 2, 0, 1 on
    // A, B, C give the chain B, C, A.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

} // namespace

void buildForm(const FormSpec& form, QWidget& window)
{
    // The window's object name is also the key under which controls find it as their container.
    window.setObjectName(QString::fromLatin1(form.name));
    window.setWindowTitle(QString::fromUtf8(form.caption));
    window.setFixedSize(twipsToPixels(form.clientWidth), twipsToPixels(form.clientHeight));
    window.setFont(fontOf(form.font, window.font()));
    if (form.back.isSet())
        setBackground(window, QPalette::Window, toColour(form.back));

    // The map is seeded with the window under its own name, and any container name not found falls
    // back to the window at each lookup.
    QHash<QString, QWidget*> containers{{window.objectName(), &window}};
    std::vector<std::pair<int, QWidget*>> tabStops;

    std::vector<const ControlSpec*> order;
    for (const ControlSpec& spec : form.controls)
        order.push_back(&spec);
    // Qt draws later-created siblings over earlier ones, so a front-to-back list is reversed in
    // order to create its back-most control first.
    if (form.order == StackOrder::FrontToBack)
        std::reverse(order.begin(), order.end());

    for (const ControlSpec* spec : order) {
        QWidget* container = containers.value(QString::fromLatin1(spec->container), &window);
        QWidget* control = makeControl(*spec, container);
        const QString name = QString::fromLatin1(spec->name);
        control->setObjectName(name);
        control->setGeometry(placeOf(*spec, *container));
        // The font is set after the geometry but before adjustSize, so a SizeToText control is
        // measured in its final font.
        control->setFont(fontOf(spec->font, container->font()));
        if ((spec->look & Disabled) != 0)
            control->setEnabled(false);
        // Off-screen controls, panels and swatches never take focus, which also keeps them out of
        // the tab chain below.
        if ((spec->look & OffScreen) != 0 || spec->kind == Kind::Panel ||
            spec->kind == Kind::Swatch)
            control->setFocusPolicy(Qt::NoFocus);
        if ((spec->look & SizeToText) != 0)
            control->adjustSize();
        // A panel becomes a container only once it has been created, so only controls after it in
        // creation order can be placed in it.
        if (spec->kind == Kind::Panel)
            containers.insert(name, control);
        // A negative tab index means no stop. Controls without focus are skipped too, including
        // labels, which keep QLabel's default of no focus.
        if (spec->tabIndex >= 0 && control->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(spec->tabIndex, control);
    }

    // Lines come after every control, so each one lies over the controls of its container, and
    // none takes a tab stop.
    for (const LineSpec& spec : form.lines) {
        QWidget* container = containers.value(QString::fromLatin1(spec.container), &window);
        const QPoint inner = container->contentsRect().topLeft();
        const QLine line(inner.x() + twipsToPixels(spec.x1), inner.y() + twipsToPixels(spec.y1),
                         inner.x() + twipsToPixels(spec.x2), inner.y() + twipsToPixels(spec.y2));
        auto* widget = new FormLine(line, toColour(spec.colour), container);
        widget->setObjectName(QString::fromLatin1(spec.name));
    }

    orderTabs(std::move(tabStops));
}

} // namespace tinctor::ui
