#include "formbuilder.h"

#include "formlabel.h"
#include "formline.h"
#include "formpanel.h"
#include "formscrollbar.h"
#include "swatch.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace tinctor::ui {

namespace {

constexpr int ScrollMaximum = 255;
constexpr int ScrollLargeStep = 8;

QColor toColour(Rgb rgb)
{
    return rgb.isSet() ? QColor(rgb.red, rgb.green, rgb.blue) : QColor();
}

// The forms were designed around a small bitmap sans serif of 8.25 points. The program draws
// their captions in Liberation Sans, which it depends on, at 7.5 points (10 pixels at 96 dots
// per inch): at 8.25 points its capitals are wider than the bitmap face's, and "COMPOSITION"
// would overflow its 75 pixels.
constexpr qreal SansPoints = 7.5;

QFont fontOf(FontKind kind, const QFont& windowFont)
{
    // Each family is followed by one of the same metrics, for a system that has it instead.
    auto font = [](QStringList families, qreal points, QFont::Weight weight) {
        QFont f;
        f.setFamilies(families);
        f.setPointSizeF(points);
        f.setWeight(weight);
        return f;
    };
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    switch (kind) {
    case FontKind::SansBold:
        return font(sans, SansPoints, QFont::Bold);
    case FontKind::SansRegular:
        return font(sans, SansPoints, QFont::Normal);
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

Qt::Alignment alignmentOf(unsigned look)
{
    const Qt::Alignment horizontal = (look & Centre) != 0      ? Qt::AlignHCenter
                                     : (look & RightText) != 0 ? Qt::AlignRight
                                                               : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

QWidget* makeLabel(const ControlDesign& design, QWidget* parent)
{
    auto* label = new FormLabel(parent);
    label->setText(QString::fromUtf8(design.text));
    label->setAlignment(alignmentOf(design.look));
    label->setBorder((design.look & Border) != 0);
    if ((design.look & Transparent) == 0 && design.back.isSet())
        label->setBackground(toColour(design.back));
    if (design.fore.isSet())
        setForeground(*label, QPalette::WindowText, toColour(design.fore));
    return label;
}

QWidget* makeImage(const ControlDesign& design, QWidget* parent)
{
    auto* image = new FormLabel(parent);
    image->setPixmap(QPixmap(QString::fromUtf8(design.text)));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents((design.look & Stretch) != 0);
    image->setBorder((design.look & Border) != 0);
    return image;
}

QWidget* makeButton(const ControlDesign& design, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(design.text), parent);
    button->setAutoDefault(false);
    if (design.back.isSet())
        setBackground(*button, QPalette::Button, toColour(design.back));
    return button;
}

QWidget* makePanel(const ControlDesign&, QWidget* parent)
{
    auto* panel = new FormPanel(parent);
    // A panel wears the toolkit's plain control colour over the window's own background.
    setBackground(*panel, QPalette::Window, QApplication::palette().color(QPalette::Button));
    return panel;
}

QWidget* makeScrollBar(const ControlDesign&, QWidget* parent)
{
    auto* bar = new FormScrollBar(parent);
    bar->setRange(0, ScrollMaximum);
    bar->setValue(0);
    bar->setSingleStep(1);
    bar->setPageStep(ScrollLargeStep);
    // A drag reports its value only when the thumb is let go; arrows, trough and keys at once.
    bar->setTracking(false);
    return bar;
}

// The lines of a designed list box: one under the other at the font's height, a pixel from its
// left edge, as the list was designed around them. The style's own items are two pixels taller
// and keep three pixels on either side, so a list box sized for its lines would scroll them.
class ListBoxLines final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        return {option.fontMetrics.horizontalAdvance(text) + 2 * TextMargin,
                option.fontMetrics.height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QPalette::ColorGroup group =
            (item.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        if (selected)
            painter->fillRect(item.rect, item.palette.brush(group, QPalette::Highlight));
        painter->save();
        painter->setFont(item.font);
        painter->setPen(
            item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(item.rect.adjusted(TextMargin, 0, -TextMargin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        painter->restore();
    }

private:
    static constexpr int TextMargin = 1;
};

QWidget* makeListBox(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    // A designed list box shows the lines it was made for, with no scroll bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setItemDelegate(new ListBoxLines(list));
    return list;
}

QWidget* makeList(const ControlDesign& design, QWidget* parent)
{
    QWidget* list = design.kind == Kind::ListBox ? makeListBox(parent) : new QComboBox(parent);
    if (design.back.isSet())
        setBackground(*list, QPalette::Base, toColour(design.back));
    if (design.fore.isSet())
        setForeground(*list, QPalette::Text, toColour(design.fore));
    return list;
}

QWidget* makeControl(const ControlDesign& design, QWidget* parent)
{
    switch (design.kind) {
    case Kind::Button:
        return makeButton(design, parent);
    case Kind::Label:
        return makeLabel(design, parent);
    case Kind::Panel:
        return makePanel(design, parent);
    case Kind::Swatch:
        return new Swatch(parent);
    case Kind::ScrollBar:
        return makeScrollBar(design, parent);
    case Kind::Image:
        return makeImage(design, parent);
    case Kind::ListBox:
    case Kind::DropDownList:
        return makeList(design, parent);
    }
    return nullptr;
}

// Places are measured from the container's inner top-left corner, inside its border.
QRect placeOf(const ControlDesign& design, const QWidget& container)
{
    const QPoint inner = container.contentsRect().topLeft();
    return {inner.x() + twipsToPixels(design.left), inner.y() + twipsToPixels(design.top),
            twipsToPixels(design.width), twipsToPixels(design.height)};
}

void orderTabs(std::vector<std::pair<int, QWidget*>> stops)
{
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
}

} // namespace

void buildForm(const FormDesign& form, QWidget& window)
{
    window.setObjectName(form.name.toString());
    window.setWindowTitle(QString::fromUtf8(form.caption));
    window.setFixedSize(twipsToPixels(form.clientWidth), twipsToPixels(form.clientHeight));
    // A form's window never changes size, so its frame offers no border to drag: Windows draws a
    // fixed frame, with no sizing cursor; the other platforms take the fixed size alone.
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    window.setFont(fontOf(form.font, window.font()));
    if (form.back.isSet())
        setBackground(window, QPalette::Window, toColour(form.back));

    QHash<QString, QWidget*> containers{{window.objectName(), &window}};
    std::vector<std::pair<int, QWidget*>> tabStops;

    std::vector<const ControlDesign*> order;
    for (const ControlDesign& design : form.controls)
        order.push_back(&design);
    if (form.order == StackOrder::FrontToBack)
        std::reverse(order.begin(), order.end());

    for (const ControlDesign* design : order) {
        QWidget* container = containers.value(design->container.toString(), &window);
        QWidget* control = makeControl(*design, container);
        const QString name = design->name.toString();
        control->setObjectName(name);
        control->setGeometry(placeOf(*design, *container));
        control->setFont(fontOf(design->font, container->font()));
        if ((design->look & Disabled) != 0)
            control->setEnabled(false);
        if ((design->look & OffScreen) != 0 || design->kind == Kind::Panel ||
            design->kind == Kind::Swatch)
            control->setFocusPolicy(Qt::NoFocus);
        if ((design->look & SizeToText) != 0)
            control->adjustSize();
        else if (design->kind == Kind::Label)
            // A new caption then asks the container for no new layout, which it would post at
            // every caption of a label that may change its size.
            control->setFixedSize(control->size());
        if (design->kind == Kind::Panel)
            containers.insert(name, control);
        if (design->tabIndex >= 0 && control->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(design->tabIndex, control);
    }

    for (const LineDesign& design : form.lines) {
        QWidget* container = containers.value(design.container.toString(), &window);
        const QPoint inner = container->contentsRect().topLeft();
        const QLine line(inner.x() + twipsToPixels(design.x1), inner.y() + twipsToPixels(design.y1),
                         inner.x() + twipsToPixels(design.x2),
                         inner.y() + twipsToPixels(design.y2));
        auto* widget = new FormLine(line, toColour(design.colour), container);
        widget->setObjectName(design.name.toString());
    }

    orderTabs(std::move(tabStops));
}

} // namespace tinctor::ui
