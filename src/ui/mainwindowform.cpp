#include "mainwindowform.h"

#include <array>

namespace tinctor::ui {

namespace {

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb LightRed{255, 128, 128};
constexpr Rgb LightGreen{128, 255, 128};
constexpr Rgb LightBlue{128, 128, 255};
constexpr Rgb None = NoColour;

constexpr auto B = Kind::Button;
constexpr auto L = Kind::Label;
constexpr auto P = Kind::Panel;
constexpr auto S = Kind::Swatch;
constexpr auto H = Kind::ScrollBar;
constexpr auto I = Kind::Image;

constexpr unsigned Plain = LeftText;
constexpr unsigned CentreBorder = Centre | Border;
constexpr unsigned CentreTransparent = Centre | Transparent;

constexpr auto Dflt = FontKind::Window;
constexpr auto Bold = FontKind::SansBold;

// clang-format off
constexpr std::array Controls{
//  name             kind container  left   top  width height text               back        fore   look               font  tab
    ControlDesign{"Image1",      I, "Form1",  120,   40, 1860,  420, ":/title.png",      None,       None,  Plain,             Dflt, -1},
    ControlDesign{"Command3",    B, "Form1", 4020,   60, 1335,  375, "CA&PTURE",         None,       None,  Plain,             Dflt,  6},
    ControlDesign{"CAPT",        P, "Form1",  120,  480, 5250, 2895, "",                 None,       None,  Plain,             Dflt, 26},
    ControlDesign{"COLO",        P, "Form1",  120,  480, 5250, 2895, "",                 None,       None,  Plain,             Dflt,  7},
    ControlDesign{"Command4",    B, "Form1",  120, 3480, 1335,  375, "&INFO",            None,       None,  Plain,             Dflt,  3},
    ControlDesign{"Command2",    B, "Form1", 1450, 3480, 1335,  375, "&Trova Hex",       None,       None,  Plain,             Dflt,  4},
    ControlDesign{"Command6",    B, "Form1", 2880, 3480, 1095,  375, "&Copia",           None,       None,  Plain,             Dflt,  5},
    ControlDesign{"Command5",    B, "Form1", 4020, 3480, 1335,  375, "&ESCI",            None,       None,  Plain,             Dflt,  9},
    ControlDesign{"Colore",      L, "Form1", 5640,  120, 1215,  375, "colore capture",   White,      None,  Centre,            Dflt, 44},

    ControlDesign{"Label5(1)",   L, "CAPT",   120,  220, 1125,  195, "CAPTURE",          None,       None,  Transparent,       Dflt, 36},
    ControlDesign{"Label1(9)",   L, "CAPT",  1440,  240,  615,  195, "RGB",              None,       None,  CentreTransparent, Dflt, 28},
    ControlDesign{"Label1(8)",   L, "CAPT",  2760,  240,  615,  195, "HEX",              None,       None,  CentreTransparent, Dflt, 27},
    ControlDesign{"Label1(15)",  L, "CAPT",  4080,  240,  615,  195, "%",                None,       None,  CentreTransparent, Dflt, 51},
    ControlDesign{"Label1(14)",  L, "CAPT",   120,  600,  735,  255, "ROSSO",            None,       None,  Plain,             Dflt, 34},
    ControlDesign{"RG(0)",       L, "CAPT",   960,  600, 1335,  255, "0",                Red,        None,  CentreBorder,      Bold, 37},
    ControlDesign{"ex(0)",       L, "CAPT",  2400,  600, 1335,  255, "0",                LightRed,   None,  CentreBorder,      Bold, 42},
    ControlDesign{"perr(0)",     L, "CAPT",  3840,  600, 1215,  255, "0",                LightRed,   None,  CentreBorder,      Dflt, 50},
    ControlDesign{"Label1(13)",  L, "CAPT",   120,  960,  735,  255, "VERDE",            None,       None,  Plain,             Dflt, 33},
    ControlDesign{"RG(1)",       L, "CAPT",   960,  960, 1335,  255, "0",                Green,      None,  CentreBorder,      Bold, 38},
    ControlDesign{"ex(1)",       L, "CAPT",  2400,  960, 1335,  255, "0",                LightGreen, None,  CentreBorder,      Bold, 41},
    ControlDesign{"perr(1)",     L, "CAPT",  3840,  960, 1215,  255, "0",                LightGreen, None,  CentreBorder,      Dflt, 52},
    ControlDesign{"Label1(12)",  L, "CAPT",   120, 1320,  735,  255, "BLU",              None,       None,  Plain,             Dflt, 32},
    ControlDesign{"RG(2)",       L, "CAPT",   960, 1320, 1335,  255, "0",                Blue,       White, CentreBorder,      Bold, 39},
    ControlDesign{"ex(2)",       L, "CAPT",  2400, 1320, 1335,  255, "0",                LightBlue,  None,  CentreBorder,      Bold, 40},
    ControlDesign{"perr(2)",     L, "CAPT",  3840, 1320, 1215,  255, "0",                LightBlue,  None,  CentreBorder,      Dflt, 53},
    ControlDesign{"Label1(11)",  L, "CAPT",   120, 1680,  735,  255, "LUNGO",            None,       None,  Plain,             Dflt, 31},
    ControlDesign{"Label4",      L, "CAPT",   960, 1680, 2175,  255, "0",                LightGrey,  None,  CentreBorder,      Bold, 30},
    ControlDesign{"Label1(10)",  L, "CAPT",  3240, 1680,  495,  255, "HTML",             None,       None,  RightText,         Dflt, 29},
    ControlDesign{"label3",      L, "CAPT",  3840, 1680, 1215,  255, "000000",           White,      None,  CentreBorder,      Dflt, 43},
    ControlDesign{"Command1",    B, "CAPT",   120, 2040, 1575,  735, "&Attiva Capture",  None,       None,  Plain,             Dflt,  8},
    ControlDesign{"Picture2",    S, "CAPT",  1800, 2040, 3255,  735, "",                 None,       None,  Plain,             Dflt, 45},

    ControlDesign{"Label5(0)",   L, "COLO",   120,  225, 1125,  195, "COMPOSITION",      None,       None,  Transparent,       Dflt, 35},
    ControlDesign{"Label1(5)",   L, "COLO",  3120,  210,  615,  195, "RGB",              None,       None,  CentreTransparent, Dflt, 12},
    ControlDesign{"Label1(7)",   L, "COLO",  3840,  210,  615,  195, "HEX",              None,       None,  CentreTransparent, Dflt, 11},
    ControlDesign{"Label1(6)",   L, "COLO",  4560,  240,  495,  195, "%",                None,       None,  CentreTransparent, Dflt, 49},
    ControlDesign{"Label1(0)",   L, "COLO",   120,  600,  735,  255, "ROSSO",            None,       None,  Plain,             Dflt, 25},
    ControlDesign{"Scrol(0)",    H, "COLO",   960,  600, 2055,  255, "",                 None,       None,  Plain,             Dflt,  0},
    ControlDesign{"DEC(0)",      L, "COLO",  3120,  600,  615,  255, "00",               Red,        None,  CentreBorder,      Bold, 22},
    ControlDesign{"ESA(0)",      L, "COLO",  3840,  600,  615,  255, "00",               LightRed,   None,  CentreBorder,      Bold, 19},
    ControlDesign{"per(0)",      L, "COLO",  4560,  600,  495,  255, "0",                LightRed,   None,  CentreBorder,      Dflt, 46},
    ControlDesign{"Label1(1)",   L, "COLO",   120,  960,  735,  255, "VERDE",            None,       None,  Plain,             Dflt, 24},
    ControlDesign{"Scrol(1)",    H, "COLO",   960,  960, 2055,  255, "",                 None,       None,  Plain,             Dflt,  1},
    ControlDesign{"DEC(1)",      L, "COLO",  3120,  960,  615,  255, "00",               Green,      None,  CentreBorder,      Bold, 21},
    ControlDesign{"ESA(1)",      L, "COLO",  3840,  960,  615,  255, "00",               LightGreen, None,  CentreBorder,      Bold, 18},
    ControlDesign{"per(1)",      L, "COLO",  4560,  960,  495,  255, "0",                LightGreen, None,  CentreBorder,      Dflt, 47},
    ControlDesign{"Label1(2)",   L, "COLO",   120, 1320,  735,  255, "BLU",              None,       None,  Plain,             Dflt, 23},
    ControlDesign{"Scrol(2)",    H, "COLO",   960, 1320, 2055,  255, "",                 None,       None,  Plain,             Dflt,  2},
    ControlDesign{"DEC(2)",      L, "COLO",  3120, 1320,  615,  255, "00",               Blue,       White, CentreBorder,      Bold, 20},
    ControlDesign{"ESA(2)",      L, "COLO",  3840, 1320,  615,  255, "00",               LightBlue,  None,  CentreBorder,      Bold, 17},
    ControlDesign{"per(2)",      L, "COLO",  4560, 1320,  495,  255, "0",                LightBlue,  None,  CentreBorder,      Dflt, 48},
    ControlDesign{"Label1(3)",   L, "COLO",   120, 1680,  735,  255, "LUNGO",            None,       None,  Plain,             Dflt, 15},
    ControlDesign{"INTE",        L, "COLO",   960, 1680, 2055,  255, "0",                LightGrey,  None,  CentreBorder,      Bold, 16},
    ControlDesign{"Label1(4)",   L, "COLO",  3120, 1680,  495,  255, "HTML",             None,       None,  RightText,         Dflt, 13},
    ControlDesign{"HTM",         L, "COLO",  3840, 1680, 1215,  255, "0",                White,      None,  CentreBorder,      Dflt, 14},
    ControlDesign{"Picture1",    S, "COLO",   120, 2040, 4935,  735, "",                 None,       None,  Plain,             Dflt, 10},
};

constexpr std::array Lines{
//  name                container   x1    y1    x2    y2  colour
    LineDesign{"Line3",    "CAPT",  5040,  120,  120,  120, None},
    LineDesign{"Line1(0)", "CAPT",  5040,  480,  120,  480, White},
    LineDesign{"Line2",    "COLO",  5040,  120,  120,  120, None},
    LineDesign{"Line1(1)", "COLO",  5040,  480,  120,  480, White},
};
// clang-format on

// The window's font is the small sans serif the form was designed with, so every caption fits.
constexpr FormDesign Form{"Form1", "Tinctor", White,    FontKind::SansRegular,
                          5460,    3975,      Controls, StackOrder::BackToFront,
                          Lines};

} // namespace

const FormDesign& mainWindowForm()
{
    return Form;
}

} // namespace tinctor::ui
