#include "accessibility.h"

#include "ui/form/formaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <array>

namespace tinctor::ui {

namespace {

struct Described {
    const char* control;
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
    Described{"Image1",   "Tinctor",                        "Il titolo del programma", Control},
    Described{"Colore",   "Codice BGR",                     "Le sei cifre esadecimali del colore catturato, nell'ordine blu, verde, rosso", Readout},
    Described{"Command1", nullptr,                          "Avvia o ferma la lettura, cinque volte al secondo, del colore sotto il puntatore", Control},
    Described{"Command2", "Trova Hex",                      "Chiede sei cifre esadecimali e compone il colore che indicano", Control},
    Described{"Command3", nullptr,                          "Passa dal pannello di composizione a quello di cattura, e ritorno", Control},
    Described{"Command4", "Info",                           "Apre la finestra delle informazioni sul programma", Control},
    Described{"Command5", "Esci",                           "Chiude il programma", Control},
    Described{"Command6", "Copia",                          "Apre il menu che copia negli appunti il colore in una delle sue forme", Control},

    Described{"CAPT",     "Cattura",                        "Il colore del punto dello schermo sotto il puntatore", Control},
    Described{"RG(0)",    "Rosso, decimale",                "Il rosso del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"RG(1)",    "Verde, decimale",                "Il verde del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"RG(2)",    "Blu, decimale",                  "Il blu del colore catturato, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"ex(0)",    "Rosso, esadecimale",             "Il rosso del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{"ex(1)",    "Verde, esadecimale",             "Il verde del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{"ex(2)",    "Blu, esadecimale",               "Il blu del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Readout},
    Described{"perr(0)",  "Rosso, percentuale",             "Il rosso del colore catturato in percentuale", Readout},
    Described{"perr(1)",  "Verde, percentuale",             "Il verde del colore catturato in percentuale", Readout},
    Described{"perr(2)",  "Blu, percentuale",               "Il blu del colore catturato in percentuale", Readout},
    Described{"Label4",   "Numero lungo",                   "Il colore catturato come un solo numero; un clic lo copia negli appunti", Readout},
    Described{"label3",   "Colore HTML",                    "Il codice HTML del colore catturato, rosso, verde e blu in esadecimale", Readout},
    Described{"Picture2", "Campione del colore catturato",  "Mostra il colore sotto il puntatore", Control},

    Described{"COLO",     "Composizione",                   "Il colore composto con le tre barre", Control},
    Described{"Scrol(0)", "Rosso",                          "Il rosso del colore composto, da 0 a 255", Control},
    Described{"Scrol(1)", "Verde",                          "Il verde del colore composto, da 0 a 255", Control},
    Described{"Scrol(2)", "Blu",                            "Il blu del colore composto, da 0 a 255", Control},
    Described{"DEC(0)",   "Rosso, decimale",                "Il rosso del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"DEC(1)",   "Verde, decimale",                "Il verde del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"DEC(2)",   "Blu, decimale",                  "Il blu del colore composto, da 0 a 255; un clic lo copia negli appunti", Readout},
    Described{"ESA(0)",   "Rosso, esadecimale",             "Il rosso del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{"ESA(1)",   "Verde, esadecimale",             "Il verde del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{"ESA(2)",   "Blu, esadecimale",               "Il blu del colore composto in esadecimale; un clic lo copia negli appunti", Readout},
    Described{"per(0)",   "Rosso, percentuale",             "Il rosso del colore composto in percentuale", Readout},
    Described{"per(1)",   "Verde, percentuale",             "Il verde del colore composto in percentuale", Readout},
    Described{"per(2)",   "Blu, percentuale",               "Il blu del colore composto in percentuale", Readout},
    Described{"INTE",     "Numero lungo",                   "Il colore composto come un solo numero; un clic lo copia negli appunti", Readout},
    Described{"HTM",      "Colore HTML",                    "Il codice HTML del colore composto; un clic lo copia negli appunti", Readout},
    Described{"Picture1", "Campione del colore composto",   "Mostra il colore composto", Control},
};

constexpr std::array InfoWindowControls{
    Described{"Command1", "Chiudi",                         "Chiude la finestra delle informazioni", Control},
    Described{"Image1",   "Icona",                          "Un clic mostra l'icona di questa finestra, un clic sul nome quella del programma", Control},
    Described{"List1",    "Codice e versione",              "Il codice, la data e la versione del programma", Control},
    Described{"Combo1",   "Dettagli",                       "Voci sul programma; Invio chiude la finestra", Control},
    Described{"Image2",   "Sfondo",                         "Un clic chiude la finestra", Control},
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
        auto& widget = control<QWidget>(window, QString::fromLatin1(entry.control));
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
