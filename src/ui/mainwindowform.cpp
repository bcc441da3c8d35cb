/*
 * Describes the main window as designed and supplies the readouts' designed starting texts. The
 * table is listed back to front, so buildForm creates it in order. The window-level controls come
 * first, then the capture panel's controls, then the composition panel's, with each panel created
 * before the controls that name it as their container. The two panels share one place, and the
 * composition panel, created later, lies over the capture panel. designedCaptureTexts and
 * designedCompositionTexts look up each readout's text in this same table, so they match what the
 * form shows at start.
 */
#include "mainwindowform.h"

#include "controlnames.h"
#include "texts.h"

#include <array>
#include <string_view>

namespace tinctor::ui {

namespace {

using namespace mainform;

// Pure channel colours are the backgrounds of the decimal readouts. The light ones below colour
// the hex and percent readouts of the same channel.
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb LightRed{255, 128, 128};
constexpr Rgb LightGreen{128, 255, 128};
constexpr Rgb LightBlue{128, 128, 255};
// No colour: the builder leaves the palette role alone, and a line given it receives an invalid
// QColor.
constexpr Rgb None = NoColour;

// Of these kinds, only buttons and bars take focus. Labels and images keep QLabel's default of
// none, and panels and swatches are set to none. The tab chain therefore runs Bars 0 to 2, then
// Info, Find, Copy, Mode, Capture and Exit, by their indices 0 to 9.
constexpr auto B = Kind::Button;
constexpr auto L = Kind::Label;
constexpr auto P = Kind::Panel;
constexpr auto S = Kind::Swatch;
constexpr auto H = Kind::ScrollBar;
constexpr auto I = Kind::Image;

// Buttons, images, panels, bars, swatches and row captions carry Plain. The builder tests Centre,
// RightText, Border, Transparent and its other flags, but never LeftText itself.
constexpr unsigned Plain = LeftText;
// The readouts: centred text inside FormLabel's black one-pixel border, with a background from the
// table.
constexpr unsigned CentreBorder = Centre | Border;
// Column headings: centred, with no background of their own, so the panel's colour shows through.
constexpr unsigned CentreTransparent = Centre | Transparent;

// Dflt takes the container's font, which for every container here is the window's SansRegular.
// Bold is used for the decimal, hex and packed readouts; the percent and HTML readouts stay in
// Dflt.
constexpr auto Dflt = FontKind::Window;
constexpr auto Bold = FontKind::SansBold;

// clang-format off
constexpr std::array Controls{
//                name                   kind  container         left   top width height text                 back        fore   look               font  tab
    ControlDesign{Title,                    I, Window,            120,   40, 1860,  420, ":/title.png",      None,       None,  Plain,             Dflt, -1},
    ControlDesign{ModeButton,               B, Window,           4020,   60, 1335,  375, text::ModeToCapture, None,      None,  Plain,             Dflt,  6},
    ControlDesign{CapturePanel,             P, Window,            120,  480, 5250, 2895, "",                 None,       None,  Plain,             Dflt, 26},
    ControlDesign{CompositionPanel,         P, Window,            120,  480, 5250, 2895, "",                 None,       None,  Plain,             Dflt,  7},
    ControlDesign{InfoButton,               B, Window,            120, 3480, 1335,  375, text::Info,         None,       None,  Plain,             Dflt,  3},
    ControlDesign{FindButton,               B, Window,           1450, 3480, 1335,  375, text::Find,         None,       None,  Plain,             Dflt,  4},
    ControlDesign{CopyButton,               B, Window,           2880, 3480, 1095,  375, text::Copy,         None,       None,  Plain,             Dflt,  5},
    ControlDesign{ExitButton,               B, Window,           4020, 3480, 1335,  375, text::Exit,         None,       None,  Plain,             Dflt,  9},
    ControlDesign{BgrText,                  L, Window,           5640,  120, 1215,  375, text::ColourCodeAtStart, White,      None,  Centre,            Dflt, 44},

    ControlDesign{PanelTitles[1],           L, CapturePanel,       120,  220, 1125,  195, text::CaptureTitle, None,       None,  Transparent,       Dflt, 36},
    ControlDesign{Captions[9],              L, CapturePanel,      1440,  240,  615,  195, text::Decimal,      None,       None,  CentreTransparent, Dflt, 28},
    ControlDesign{Captions[8],              L, CapturePanel,      2760,  240,  615,  195, text::Hexadecimal,  None,       None,  CentreTransparent, Dflt, 27},
    ControlDesign{Captions[15],             L, CapturePanel,      4080,  240,  615,  195, text::Percent,      None,       None,  CentreTransparent, Dflt, 51},
    ControlDesign{Captions[14],             L, CapturePanel,       120,  600,  735,  255, text::Red,          None,       None,  Plain,             Dflt, 34},
    ControlDesign{CaptureDecimal[0],        L, CapturePanel,       960,  600, 1335,  255, "0",                Red,        None,  CentreBorder,      Bold, 37},
    ControlDesign{CaptureHex[0],            L, CapturePanel,      2400,  600, 1335,  255, "0",                LightRed,   None,  CentreBorder,      Bold, 42},
    ControlDesign{CapturePercent[0],        L, CapturePanel,      3840,  600, 1215,  255, "0",                LightRed,   None,  CentreBorder,      Dflt, 50},
    ControlDesign{Captions[13],             L, CapturePanel,       120,  960,  735,  255, text::Green,        None,       None,  Plain,             Dflt, 33},
    ControlDesign{CaptureDecimal[1],        L, CapturePanel,       960,  960, 1335,  255, "0",                Green,      None,  CentreBorder,      Bold, 38},
    ControlDesign{CaptureHex[1],            L, CapturePanel,      2400,  960, 1335,  255, "0",                LightGreen, None,  CentreBorder,      Bold, 41},
    ControlDesign{CapturePercent[1],        L, CapturePanel,      3840,  960, 1215,  255, "0",                LightGreen, None,  CentreBorder,      Dflt, 52},
    ControlDesign{Captions[12],             L, CapturePanel,       120, 1320,  735,  255, text::Blue,         None,       None,  Plain,             Dflt, 32},
    ControlDesign{CaptureDecimal[2],        L, CapturePanel,       960, 1320, 1335,  255, "0",                Blue,       White, CentreBorder,      Bold, 39},
    ControlDesign{CaptureHex[2],            L, CapturePanel,      2400, 1320, 1335,  255, "0",                LightBlue,  None,  CentreBorder,      Bold, 40},
    ControlDesign{CapturePercent[2],        L, CapturePanel,      3840, 1320, 1215,  255, "0",                LightBlue,  None,  CentreBorder,      Dflt, 53},
    ControlDesign{Captions[11],             L, CapturePanel,       120, 1680,  735,  255, text::Packed,       None,       None,  Plain,             Dflt, 31},
    ControlDesign{CapturePacked,            L, CapturePanel,       960, 1680, 2175,  255, "0",                LightGrey,  None,  CentreBorder,      Bold, 30},
    ControlDesign{Captions[10],             L, CapturePanel,      3240, 1680,  495,  255, text::Html,         None,       None,  RightText,         Dflt, 29},
    ControlDesign{CaptureHtml,              L, CapturePanel,      3840, 1680, 1215,  255, "000000",           White,      None,  CentreBorder,      Dflt, 43},
    ControlDesign{CaptureButton,            B, CapturePanel,       120, 2040, 1575,  735, text::CaptureOff,   None,       None,  Plain,             Dflt,  8},
    ControlDesign{CaptureSwatch,            S, CapturePanel,      1800, 2040, 3255,  735, "",                 None,       None,  Plain,             Dflt, 45},

    ControlDesign{PanelTitles[0],           L, CompositionPanel,   120,  225, 1125,  195, text::CompositionTitle, None,       None,  Transparent,       Dflt, 35},
    ControlDesign{Captions[5],              L, CompositionPanel,  3120,  210,  615,  195, text::Decimal,      None,       None,  CentreTransparent, Dflt, 12},
    ControlDesign{Captions[7],              L, CompositionPanel,  3840,  210,  615,  195, text::Hexadecimal,  None,       None,  CentreTransparent, Dflt, 11},
    ControlDesign{Captions[6],              L, CompositionPanel,  4560,  240,  495,  195, text::Percent,      None,       None,  CentreTransparent, Dflt, 49},
    ControlDesign{Captions[0],              L, CompositionPanel,   120,  600,  735,  255, text::Red,          None,       None,  Plain,             Dflt, 25},
    ControlDesign{Bars[0],                  H, CompositionPanel,   960,  600, 2055,  255, "",                 None,       None,  Plain,             Dflt,  0},
    ControlDesign{CompositionDecimal[0],    L, CompositionPanel,  3120,  600,  615,  255, "00",               Red,        None,  CentreBorder,      Bold, 22},
    ControlDesign{CompositionHex[0],        L, CompositionPanel,  3840,  600,  615,  255, "00",               LightRed,   None,  CentreBorder,      Bold, 19},
    ControlDesign{CompositionPercent[0],    L, CompositionPanel,  4560,  600,  495,  255, "0",                LightRed,   None,  CentreBorder,      Dflt, 46},
    ControlDesign{Captions[1],              L, CompositionPanel,   120,  960,  735,  255, text::Green,        None,       None,  Plain,             Dflt, 24},
    ControlDesign{Bars[1],                  H, CompositionPanel,   960,  960, 2055,  255, "",                 None,       None,  Plain,             Dflt,  1},
    ControlDesign{CompositionDecimal[1],    L, CompositionPanel,  3120,  960,  615,  255, "00",               Green,      None,  CentreBorder,      Bold, 21},
    ControlDesign{CompositionHex[1],        L, CompositionPanel,  3840,  960,  615,  255, "00",               LightGreen, None,  CentreBorder,      Bold, 18},
    ControlDesign{CompositionPercent[1],    L, CompositionPanel,  4560,  960,  495,  255, "0",                LightGreen, None,  CentreBorder,      Dflt, 47},
    ControlDesign{Captions[2],              L, CompositionPanel,   120, 1320,  735,  255, text::Blue,         None,       None,  Plain,             Dflt, 23},
    ControlDesign{Bars[2],                  H, CompositionPanel,   960, 1320, 2055,  255, "",                 None,       None,  Plain,             Dflt,  2},
    ControlDesign{CompositionDecimal[2],    L, CompositionPanel,  3120, 1320,  615,  255, "00",               Blue,       White, CentreBorder,      Bold, 20},
    ControlDesign{CompositionHex[2],        L, CompositionPanel,  3840, 1320,  615,  255, "00",               LightBlue,  None,  CentreBorder,      Bold, 17},
    ControlDesign{CompositionPercent[2],    L, CompositionPanel,  4560, 1320,  495,  255, "0",                LightBlue,  None,  CentreBorder,      Dflt, 48},
    ControlDesign{Captions[3],              L, CompositionPanel,   120, 1680,  735,  255, text::Packed,       None,       None,  Plain,             Dflt, 15},
    ControlDesign{CompositionPacked,        L, CompositionPanel,   960, 1680, 2055,  255, "0",                LightGrey,  None,  CentreBorder,      Bold, 16},
    ControlDesign{Captions[4],              L, CompositionPanel,  3120, 1680,  495,  255, text::Html,         None,       None,  RightText,         Dflt, 13},
    ControlDesign{CompositionHtml,          L, CompositionPanel,  3840, 1680, 1215,  255, "0",                White,      None,  CentreBorder,      Dflt, 14},
    ControlDesign{CompositionSwatch,        S, CompositionPanel,   120, 2040, 4935,  735, "",                 None,       None,  Plain,             Dflt, 10},
};

// Each panel has a top line in no colour at y 120 and a white line at y 480, under the column
// headings. Both run from x 5040 back to 120. Lines go inside their panel and are drawn over its
// controls.
constexpr std::array Lines{
//             name                   container            x1    y1    x2    y2  colour
    LineDesign{CaptureTopLine,        CapturePanel,      5040,  120,  120,  120, None},
    LineDesign{HeadingLines[0],       CapturePanel,      5040,  480,  120,  480, White},
    LineDesign{CompositionTopLine,    CompositionPanel,  5040,  120,  120,  120, None},
    LineDesign{HeadingLines[1],       CompositionPanel,  5040,  480,  120,  480, White},
};
// clang-format on

// The window's font is the small sans serif the form was designed with, so every caption fits.
constexpr FormDesign Form{
    Window,   text::ApplicationTitle,  White, FontKind::SansRegular, 5460, 3975,
    Controls, StackOrder::BackToFront, Lines};

// A linear search of the table by name; a name that no control carries gives an empty view. Being
// constexpr, it can also run at compile time.
constexpr std::string_view designedText(ControlName name)
{
    for (const ControlDesign& design : Controls)
        if (design.name == name)
            return design.text;
    return "";
}

// Collects one panel's designed readout texts: channels 0 to 2 of decimal, hex and percent, then
// packed and HTML. For the capture panel this gives "0" for every channel readout and for packed,
// and "000000" for HTML. For the composition panel it gives "00" for decimal and hex, and "0" for
// percent, packed and HTML.
ReadoutTexts designedTexts(ControlName decimal, ControlName hex, ControlName percent,
                           ControlName packed, ControlName html)
{
    ReadoutTexts texts;
    for (int i = 0; i < 3; ++i) {
        // The loop counter is converted once, because the texts' arrays are indexed with
        // std::size_t here while the control names take an int.
        const auto channel = static_cast<std::size_t>(i);
        texts.decimal[channel] = designedText(decimal[i]);
        texts.hex[channel] = designedText(hex[i]);
        texts.percent[channel] = designedText(percent[i]);
    }
    texts.packed = designedText(packed);
    texts.html = designedText(html);
    return texts;
}

} // namespace

// The constexpr table has static storage, so the returned reference stays valid for the whole
// program.
const FormDesign& mainWindowForm()
{
    return Form;
}

// The capture panel's starting texts, as designed.
ReadoutTexts designedCaptureTexts()
{
    return designedTexts(CaptureDecimal, CaptureHex, CapturePercent, CapturePacked, CaptureHtml);
}

// The composition panel's starting texts, as designed.
ReadoutTexts designedCompositionTexts()
{
    return designedTexts(CompositionDecimal, CompositionHex, CompositionPercent, CompositionPacked,
                         CompositionHtml);
}

} // namespace tinctor::ui
