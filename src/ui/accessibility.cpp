#include "accessibility.h"

#include "controlnames.h"

#include "ui/form/formaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <array>

namespace tinctor::ui {

namespace {

struct Described {
    ControlName control;
    // nullptr: the toolkit names the control after its caption, which tells what the next click
    // does ("Attiva Capture", "Disattiva Capture"), so a fixed name would go stale.
    const char* name;
    const char* description;
    bool readout; // shows a value: the screen reader reads its text besides its name
};

constexpr bool Readout = true;
constexpr bool Control = false;

// clang-format off
constexpr std::array MainWindowControls{
    Described{mainform::Title,                      "Tinctor",                        "Il titolo del programma", Control},
    Described{mainform::BgrText,                    "Codice BGR",                     "Le sei cifre esadecimali del colore catturato, nell'ordine blu, verde, rosso", Readout},
    Described{mainform::CaptureButton,              nullptr,                          "Avvia o ferma la lettura, cinque volte al secondo, del colore sotto il puntatore", Control},
    Described{mainform::FindButton,                 "Trova Hex",                      "Chiede sei cifre esadecimali e compone il colore che indicano", Control},
    Described{mainform::ModeButton,                 nullptr,                          "Passa dal pannello di composizione a quello di cattura, e ritorno", Control},
    Described{mainform::InfoButton,                 "Info",                           "Apre la finestra delle informazioni sul programma", Control},
    Described{mainform::ExitButton,                 "Esci",                           "Chiude il programma", Control},
    Described{mainform::CopyButton,                 "Copia",                          "Apre il menu che copia negli appunti il colore in una delle sue forme", Control},

    Described{mainform::CapturePanel,               "Cattura",                        "Il colore del punto dello schermo sotto il puntatore", Control},
    Described{mainform::CaptureDecimal[0],          "Rosso, decimale",                "Il rosso del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureDecimal[1],          "Verde, decimale",                "Il verde del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureDecimal[2],          "Blu, decimale",                  "Il blu del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureHex[0],              "Rosso, esadecimale",             "Il rosso del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureHex[1],              "Verde, esadecimale",             "Il verde del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureHex[2],              "Blu, esadecimale",               "Il blu del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{mainform::CapturePercent[0],          "Rosso, percentuale",             "Il rosso del colore catturato in percentuale", Readout},
    Described{mainform::CapturePercent[1],          "Verde, percentuale",             "Il verde del colore catturato in percentuale", Readout},
    Described{mainform::CapturePercent[2],          "Blu, percentuale",               "Il blu del colore catturato in percentuale", Readout},
    Described{mainform::CapturePacked,              "Numero lungo",                   "Il colore catturato come un solo numero; un clic lo copia negli appunti", Readout},
    Described{mainform::CaptureHtml,                "Colore HTML",                    "Il codice HTML del colore catturato, rosso, verde e blu in esadecimale", Readout},
    Described{mainform::CaptureSwatch,              "Campione del colore catturato",  "Mostra il colore sotto il puntatore", Control},

    Described{mainform::CompositionPanel,           "Composizione",                   "Il colore composto con le tre barre", Control},
    Described{mainform::Bars[0],                    "Rosso",                          "Il rosso del colore composto, da 0 a 255", Control},
    Described{mainform::Bars[1],                    "Verde",                          "Il verde del colore composto, da 0 a 255", Control},
    Described{mainform::Bars[2],                    "Blu",                            "Il blu del colore composto, da 0 a 255", Control},
    Described{mainform::CompositionDecimal[0],      "Rosso, decimale",                "Il rosso del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionDecimal[1],      "Verde, decimale",                "Il verde del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionDecimal[2],      "Blu, decimale",                  "Il blu del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionHex[0],          "Rosso, esadecimale",             "Il rosso del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionHex[1],          "Verde, esadecimale",             "Il verde del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionHex[2],          "Blu, esadecimale",               "Il blu del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionPercent[0],      "Rosso, percentuale",             "Il rosso del colore composto in percentuale", Readout},
    Described{mainform::CompositionPercent[1],      "Verde, percentuale",             "Il verde del colore composto in percentuale", Readout},
    Described{mainform::CompositionPercent[2],      "Blu, percentuale",               "Il blu del colore composto in percentuale", Readout},
    Described{mainform::CompositionPacked,          "Numero lungo",                   "Il colore composto come un solo numero; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionHtml,            "Colore HTML",                    "Il codice HTML del colore composto; un clic lo copia negli appunti", Readout},
    Described{mainform::CompositionSwatch,          "Campione del colore composto",   "Mostra il colore composto", Control},
};

constexpr std::array InfoWindowControls{
    Described{infoform::CloseButton,                "Chiudi",                         "Chiude la finestra delle informazioni", Control},
    Described{infoform::Icon,                       "Icona",                          "Un clic mostra l'icona di questa finestra, un clic sul nome quella del programma", Control},
    Described{infoform::CodeList,                   "Codice e versione",              "Il codice, la data e la versione del programma", Control},
    Described{infoform::Details,                    "Dettagli",                       "Voci sul programma; Invio chiude la finestra", Control},
    Described{infoform::Background,                 "Sfondo",                         "Un clic chiude la finestra", Control},
};
// clang-format on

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
void describe(QWidget& window, const std::array<Described, N>& table)
{
    installReadoutFactory();
    for (const Described& entry : table) {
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
    describe(window, MainWindowControls);
}

void describeInfoWindow(QWidget& window)
{
    describe(window, InfoWindowControls);
}

} // namespace tinctor::ui
