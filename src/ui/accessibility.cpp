#include "accessibility.h"

#include "controlnames.h"
#include "texts.h"

#include "ui/form/formaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <array>

namespace tinctor::ui {

namespace {

// Marks a label whose text is a value rather than its name.
constexpr char ReadoutProperty[] = "tinctorReadout";

// What a screen reader is told of a readout. The toolkit's own face of a label gives its text as
// its name, so a readout named "Rosso, decimale" would no longer say "18": this one keeps the name
// and gives the text through the text interface, read afresh on every request.
class ReadoutAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadoutAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset < 0 || endOffset < startOffset)
            return {};
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QString shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* readoutFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr || !label->property(ReadoutProperty).toBool())
        return nullptr;
    return new ReadoutAccessible(label);
}

void markReadout(QWidget& widget)
{
    widget.setProperty(ReadoutProperty, true);
    // The toolkit makes a label's face as soon as its text is set while a screen reader listens,
    // before the mark is there: such a face is dropped, so that the next request goes to the
    // factory. No screen reader knows it yet, as the window is not shown.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face != nullptr && dynamic_cast<ReadoutAccessible*>(face) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

// The toolkit asks each factory for every object's face, so one install, by whichever window is
// described first, serves every window of the process.
void installReadoutFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(readoutFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

template <std::size_t N>
void describe(QWidget& window, const std::array<text::Spoken, N>& table)
{
    installReadoutFactory();
    for (const text::Spoken& entry : table) {
        auto& widget = control<QWidget>(window, entry.control);
        if (entry.name != nullptr)
            widget.setAccessibleName(QString::fromUtf8(entry.name));
        widget.setAccessibleDescription(QString::fromUtf8(entry.description));
        if (entry.readout)
            markReadout(widget);
    }
}

} // namespace

void describeMainWindow(QWidget& window)
{
    describe(window, text::SpokenMainWindow);
}

void describeInfoWindow(QWidget& window)
{
    describe(window, text::SpokenInfoWindow);
}

} // namespace tinctor::ui
