#include "infowindowform.h"

#include <array>

namespace tinctor::ui {

namespace {

constexpr Rgb Peach{255, 192, 128};
constexpr Rgb None = NoColour;

constexpr auto B = Kind::Button;
constexpr auto L = Kind::Label;
constexpr auto I = Kind::Image;
constexpr auto List = Kind::ListBox;
constexpr auto Drop = Kind::DropDownList;

constexpr auto Win = FontKind::Window;
constexpr auto Sans = FontKind::SansRegular;
constexpr auto Mono = FontKind::Courier;
constexpr auto Title = FontKind::TitleSerif;

// clang-format off
// From front to back: a control higher in the list lies over one lower down.
constexpr std::array Controls{
//  name                kind container left   top  width height text         back   fore       look                               font   tab
    ControlDesign{"Command1",  B, "Varnel", 5040,  120, 1215,  495, "Command1",    Peach, None,      OffScreen,                         Win,    5},
    ControlDesign{"List1",  List, "Varnel",  960, 1440, 3495,  480, "",            White, Black,     Disabled,                          Mono,   2},
    ControlDesign{"Combo1", Drop, "Varnel", 1680, 2160, 2775,  330, "",            White, Black,     LeftText,                          Mono,   3},
    ControlDesign{"Label3",    L, "Varnel",  960, 2160,  700,  330, "RunFile",     None,  Black,     Centre | Border | Transparent,     Sans,   6},
    ControlDesign{"Label2",    L, "Varnel", 1000, 1050, 3375,  195, "Descrizione", None,  White,     Transparent,                       Sans,   4},
    ControlDesign{"Image1",    I, "Varnel",  360,  360,  540,  540, "",            None,  None,      Border,                            Win,   -1},
    ControlDesign{"Label4",    L, "Varnel",  360, 1000, 4095,  300, "",            None,  None,      Border | Transparent,              Win,    7},
    ControlDesign{"Label1(0)", L, "Varnel", 1080,  400,  450,  390, "",            None,  Black,     Transparent | SizeToText,          Title,  0},
    ControlDesign{"Label1(1)", L, "Varnel", 1100,  430,  450,  390, "",            None,  LightGrey, Transparent | SizeToText,          Title,  1},
    ControlDesign{"Image2",    I, "Varnel",    0,    0, 4815, 2910, ":/gradient.png", None, None,    Stretch,                           Win,   -1},
};

// Together a sunken frame 120 twips inside the window's edge.
constexpr std::array Lines{
//  name                 container   x1    y1    x2    y2  colour
    LineDesign{"Line4(1)", "Varnel", 4680,  120, 4680, 2760, White},
    LineDesign{"Line4(0)", "Varnel",  120,  120,  120, 2760, Black},
    LineDesign{"Line3(1)", "Varnel",  120, 2760, 4680, 2760, White},
    LineDesign{"Line3(0)", "Varnel",  120,  120, 4680,  120, Black},
};
// clang-format on

constexpr FormDesign Form{"Varnel", "Varnel", None,     FontKind::SansBold,
                          4815,     2895,     Controls, StackOrder::FrontToBack,
                          Lines};

} // namespace

const FormDesign& infoWindowForm()
{
    return Form;
}

} // namespace tinctor::ui
