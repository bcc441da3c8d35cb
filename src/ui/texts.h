#pragma once

#include "controlnames.h"
#include "readouttexts.h"

#include "capture/screensampler.h"
#include "colour/copytext.h"

#include <array>
#include <string>

// Every text the program shows or speaks, in its language: the windows' captions, the copy menu,
// the messages and prompts, what capture says when it cannot read, and what a screen reader is
// told. Changing a text, or adding a copy format, is a change to this file alone. The numbers
// the readouts start with are the windows' designs' own, in their layout tables.

namespace tinctor::ui::text {

// clang-format off
inline constexpr const char* ApplicationTitle = "Tinctor";   // the main window, and a box that gives no title
inline constexpr const char* InfoWindowTitle = "Varnel";

// The main window.
inline constexpr const char* ModeToCapture = "CA&PTURE";     // the mode button on the composition panel
inline constexpr const char* ModeToCompose = "&MAKE";        // ... and on the capture panel
inline constexpr const char* CaptureOff = "&Attiva Capture"; // the capture button while capture is off
inline constexpr const char* CaptureOn = "&Disattiva Capture";
inline constexpr const char* Info = "&INFO";
inline constexpr const char* Find = "&Trova Hex";
inline constexpr const char* Copy = "&Copia";
inline constexpr const char* Exit = "&ESCI";
inline constexpr const char* ColourCodeAtStart = "colore capture";
inline constexpr const char* CaptureTitle = "CAPTURE";
inline constexpr const char* CompositionTitle = "COMPOSITION";
inline constexpr const char* Decimal = "RGB";
inline constexpr const char* Hexadecimal = "HEX";
inline constexpr const char* Percent = "%";
inline constexpr const char* Red = "ROSSO";
inline constexpr const char* Green = "VERDE";
inline constexpr const char* Blue = "BLU";
inline constexpr const char* Packed = "LUNGO";
inline constexpr const char* Html = "HTML";

// The copy menu, and the message a click on a readout answers with.
inline constexpr const char* CopyMenuTitle = "copia";
inline constexpr const char* ReadoutCopied = "Codice in Memoria";

// The find command's three prompts, with the answer each offers.
inline constexpr const char* FindTitle = "Trova Colore";
struct FindStage {
    const char* prompt;
    const char* defaultAnswer;
};
inline constexpr std::array<FindStage, 3> FindStages{{
    {"Inserire 2 Cifre (Esadecimale 1-3)", "AA"},
    {"Inserire 2 Cifre (Esadecimale 2-3)", "AB"},
    {"Inserire 2 Cifre (Esadecimale 3-3)", "AC"},
}};

// A second start.
inline constexpr const char* AlreadyRunning = "PROGRAMMA GIA' AVVIATO";
inline constexpr const char* AlreadyRunningTitle = "Rileva istanza attiva";

// The command line (tinctor --help): the options' descriptions and the program's line, and the
// lines that answer a mistaken command line. The parser's own words ("Utilizzo:", "Opzioni:",
// "Opzione sconosciuta") are the toolkit's, in its Italian translation.
inline constexpr const char* HelpOption = "Mostra questa guida ed esce.";
inline constexpr const char* VersionOption = "Mostra il nome e la versione del programma ed esce.";
inline constexpr const char* HelpDescription =
    "%1 %2 - %3: il colore del pixel sotto il puntatore, o composto con tre barre."; // name, version, comment
inline constexpr const char* CommandLineError = "tinctor: %1 (tinctor --help mostra l'uso)";
inline constexpr const char* UnexpectedArgument =
    "tinctor: argomento inatteso '%1' (tinctor --help mostra l'uso)";

// The information window.
inline constexpr const char* InfoCloseButton = "Command1";   // never seen: it lies off the window
inline constexpr const char* InfoRunFile = "RunFile";
inline constexpr const char* InfoDescriptionAtStart = "Descrizione";
inline constexpr const char* InfoDescription = "Tinctor - Elaborazione Colore";
inline constexpr std::array InfoCodeLines{
    " COD. 857           09 Mar 2008 ",
    " VER  010                CP 750 ",
};
inline constexpr std::array InfoDetailLines{
    "FILE ________| Rec | Ft", "                       ", "_______________________",
    "FILE SYSTEM DLL/WAV/...", "                       ", "_______________________",
    "NOTES |________________", "                       ", "_______________________",
    "INFO |_________________", "                       ",
};
// clang-format on

// Why capture cannot read, as the user is told it.
constexpr const char* captureFault(CaptureFault fault)
{
    switch (fault) {
    case CaptureFault::NoPortal:
        return "Cattura non disponibile: il servizio di condivisione dello schermo (portale) non "
               "risponde.";
    case CaptureFault::Refused:
        return "Cattura non disponibile: la condivisione dello schermo è stata rifiutata.";
    case CaptureFault::PortalFailed:
        return "Cattura non disponibile: la condivisione dello schermo non è riuscita.";
    case CaptureFault::NoPipeWire:
        return "Cattura non disponibile: il flusso dello schermo (PipeWire) non si apre.";
    case CaptureFault::StreamLost:
        return "Cattura interrotta: il flusso dello schermo (PipeWire) si è chiuso.";
    case CaptureFault::PickCancelled:
        return "Nessun colore letto: la scelta del punto sullo schermo è stata annullata.";
    }
    return "";
}

// The copy menu, in its order: each item's text and object name, the text it copies from the
// readouts of the panel on show, and the short message the composition panel shows first.
struct CopyFormat {
    const char* menuText;
    ControlName objectName;
    std::string (*copied)(const ReadoutTexts&);
    const char* compositionMessage;
};

namespace detail {
inline std::string channels(const std::array<ShortText, 3>& texts)
{
    return copyText({texts[0].view(), texts[1].view(), texts[2].view()});
}
} // namespace detail

// clang-format off
inline constexpr std::array<CopyFormat, 5> CopyFormats{{
    {"Colore RGB",      mainform::CopyItems[0], [](const ReadoutTexts& t) { return detail::channels(t.decimal); }, "rr"},
    {"Colore Hex",      mainform::CopyItems[1], [](const ReadoutTexts& t) { return detail::channels(t.hex); },     "es"},
    {"Colore Percent.", mainform::CopyItems[2], [](const ReadoutTexts& t) { return detail::channels(t.percent); }, "per"},
    {"Colore Lungo",    mainform::CopyItems[3], [](const ReadoutTexts& t) { return copyText({t.packed.view()}); }, "intrr"},
    {"Colore HTML",     mainform::CopyItems[4], [](const ReadoutTexts& t) { return copyText({t.html.view()}); },   "htmrr"},
}};

// What a screen reader is told of each control: its name and what it does. A control with no
// name here is named by the toolkit after its caption, which tells what the next click does
// ("Attiva Capture", "Disattiva Capture"), so a fixed name would go stale. A readout shows a
// value: the screen reader reads its text besides its name.
struct Spoken {
    ControlName control;
    const char* name;
    const char* description;
    bool readout;
};
inline constexpr bool Value = true;
inline constexpr bool Control = false;

inline constexpr std::array SpokenMainWindow{
    Spoken{mainform::Title,                      "Tinctor",                        "Il titolo del programma", Control},
    Spoken{mainform::BgrText,                    "Codice BGR",                     "Le sei cifre esadecimali del colore catturato, nell'ordine blu, verde, rosso", Value},
    Spoken{mainform::CaptureButton,              nullptr,                          "Avvia o ferma la lettura, cinque volte al secondo, del colore sotto il puntatore", Control},
    Spoken{mainform::FindButton,                 "Trova Hex",                      "Chiede sei cifre esadecimali e compone il colore che indicano", Control},
    Spoken{mainform::ModeButton,                 nullptr,                          "Passa dal pannello di composizione a quello di cattura, e ritorno", Control},
    Spoken{mainform::InfoButton,                 "Info",                           "Apre la finestra delle informazioni sul programma", Control},
    Spoken{mainform::ExitButton,                 "Esci",                           "Chiude il programma", Control},
    Spoken{mainform::CopyButton,                 "Copia",                          "Apre il menu che copia negli appunti il colore in una delle sue forme", Control},

    Spoken{mainform::CapturePanel,               "Cattura",                        "Il colore del punto dello schermo sotto il puntatore", Control},
    Spoken{mainform::CaptureDecimal[0],          "Rosso, decimale",                "Il rosso del colore catturato, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureDecimal[1],          "Verde, decimale",                "Il verde del colore catturato, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureDecimal[2],          "Blu, decimale",                  "Il blu del colore catturato, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureHex[0],              "Rosso, esadecimale",             "Il rosso del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureHex[1],              "Verde, esadecimale",             "Il verde del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureHex[2],              "Blu, esadecimale",               "Il blu del colore catturato in due cifre esadecimali; un clic lo copia negli appunti", Value},
    Spoken{mainform::CapturePercent[0],          "Rosso, percentuale",             "Il rosso del colore catturato in percentuale", Value},
    Spoken{mainform::CapturePercent[1],          "Verde, percentuale",             "Il verde del colore catturato in percentuale", Value},
    Spoken{mainform::CapturePercent[2],          "Blu, percentuale",               "Il blu del colore catturato in percentuale", Value},
    Spoken{mainform::CapturePacked,              "Numero lungo",                   "Il colore catturato come un solo numero; un clic lo copia negli appunti", Value},
    Spoken{mainform::CaptureHtml,                "Colore HTML",                    "Il codice HTML del colore catturato, rosso, verde e blu in esadecimale", Value},
    Spoken{mainform::CaptureSwatch,              "Campione del colore catturato",  "Mostra il colore sotto il puntatore", Control},

    Spoken{mainform::CompositionPanel,           "Composizione",                   "Il colore composto con le tre barre", Control},
    Spoken{mainform::Bars[0],                    "Rosso",                          "Il rosso del colore composto, da 0 a 255", Control},
    Spoken{mainform::Bars[1],                    "Verde",                          "Il verde del colore composto, da 0 a 255", Control},
    Spoken{mainform::Bars[2],                    "Blu",                            "Il blu del colore composto, da 0 a 255", Control},
    Spoken{mainform::CompositionDecimal[0],      "Rosso, decimale",                "Il rosso del colore composto, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionDecimal[1],      "Verde, decimale",                "Il verde del colore composto, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionDecimal[2],      "Blu, decimale",                  "Il blu del colore composto, da 0 a 255; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionHex[0],          "Rosso, esadecimale",             "Il rosso del colore composto in esadecimale; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionHex[1],          "Verde, esadecimale",             "Il verde del colore composto in esadecimale; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionHex[2],          "Blu, esadecimale",               "Il blu del colore composto in esadecimale; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionPercent[0],      "Rosso, percentuale",             "Il rosso del colore composto in percentuale", Value},
    Spoken{mainform::CompositionPercent[1],      "Verde, percentuale",             "Il verde del colore composto in percentuale", Value},
    Spoken{mainform::CompositionPercent[2],      "Blu, percentuale",               "Il blu del colore composto in percentuale", Value},
    Spoken{mainform::CompositionPacked,          "Numero lungo",                   "Il colore composto come un solo numero; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionHtml,            "Colore HTML",                    "Il codice HTML del colore composto; un clic lo copia negli appunti", Value},
    Spoken{mainform::CompositionSwatch,          "Campione del colore composto",   "Mostra il colore composto", Control},
};

inline constexpr std::array SpokenInfoWindow{
    Spoken{infoform::CloseButton,                "Chiudi",                         "Chiude la finestra delle informazioni", Control},
    Spoken{infoform::Icon,                       "Icona",                          "Un clic mostra l'icona di questa finestra, un clic sul nome quella del programma", Control},
    Spoken{infoform::CodeList,                   "Codice e versione",              "Il codice, la data e la versione del programma", Control},
    Spoken{infoform::Details,                    "Dettagli",                       "Voci sul programma; Invio chiude la finestra", Control},
    Spoken{infoform::Background,                 "Sfondo",                         "Un clic chiude la finestra", Control},
};
// clang-format on

} // namespace tinctor::ui::text
