/*
 * Describes the information dialog as designed: ten controls listed front to back, four lines, and
 * the form's title, font and client size, read by buildForm through infoWindowForm. Because the
 * order is front to back, buildForm creates the list in reverse. The full-window Background image,
 * last here, therefore lies under everything, and the close button, first, lies on top. Only the
 * two lists end up in the tab chain, CodeList then Details. The labels never take focus, the close
 * button is marked OffScreen, and the images have no index.
 */
#include "infowindowform.h"

#include "controlnames.h"
#include "texts.h"

#include <array>

namespace tinctor::ui {

namespace {

using namespace infoform;

// The close button's background colour.
constexpr Rgb Peach{255, 192, 128};
// No colour: the builder leaves that palette role as it is.
constexpr Rgb None = NoColour;

// Short kind names keep the table's columns aligned.
constexpr auto B = Kind::Button;
constexpr auto L = Kind::Label;
constexpr auto I = Kind::Image;
constexpr auto List = Kind::ListBox;
constexpr auto Drop = Kind::DropDownList;

// Win controls take their container's font. The form itself is set to SansBold, so the controls
// here inherit that font.
constexpr auto Win = FontKind::Window;
constexpr auto Sans = FontKind::SansRegular;
constexpr auto Mono = FontKind::Courier;
constexpr auto Title = FontKind::TitleSerif;

// clang-format off
// From front to back: a control higher in the list lies over one lower down.
constexpr std::array Controls{
//                name                   kind  container         left   top width height text            back   fore       look                               font  tab
    ControlDesign{CloseButton,              B, Window,           5040,  120, 1215,  495, text::InfoCloseButton, Peach, None,      OffScreen,                         Win,    5},
    ControlDesign{CodeList,              List, Window,            960, 1440, 3495,  480, "",            White, Black,     Disabled,                          Mono,   2},
    ControlDesign{Details,               Drop, Window,           1680, 2160, 2775,  330, "",            White, Black,     LeftText,                          Mono,   3},
    ControlDesign{RunFile,                  L, Window,            960, 2160,  700,  330, text::InfoRunFile, None,  Black,     Centre | Border | Transparent,     Sans,   6},
    ControlDesign{Description,              L, Window,           1000, 1050, 3375,  195, text::InfoDescriptionAtStart, None,  White,     Transparent,                       Sans,   4},
    ControlDesign{Icon,                     I, Window,            360,  360,  540,  540, "",            None,  None,      Border,                            Win,   -1},
    ControlDesign{IconFrame,                L, Window,            360, 1000, 4095,  300, "",            None,  None,      Border | Transparent,              Win,    7},
    ControlDesign{NameLabels[0],            L, Window,           1080,  400,  450,  390, "",            None,  Black,     Transparent | SizeToText,          Title,  0},
    ControlDesign{NameLabels[1],            L, Window,           1100,  430,  450,  390, "",            None,  LightGrey, Transparent | SizeToText,          Title,  1},
    ControlDesign{Background,               I, Window,              0,    0, 4815, 2910, ":/gradient.png", None, None,    Stretch,                           Win,   -1},
};

// Together a sunken frame 120 twips inside the window's edge.
constexpr std::array Lines{
//             name                   container           x1    y1    x2    y2  colour
    LineDesign{SideLines[1],          Window,           4680,  120, 4680, 2760, White},
    LineDesign{SideLines[0],          Window,            120,  120,  120, 2760, Black},
    LineDesign{EndLines[1],           Window,            120, 2760, 4680, 2760, White},
    LineDesign{EndLines[0],           Window,            120,  120, 4680,  120, Black},
};
// clang-format on

constexpr FormDesign Form{Window,   text::InfoWindowTitle,   None, FontKind::SansBold, 4815, 2895,
                          Controls, StackOrder::FrontToBack, Lines};

} // namespace

// Returns a reference to the constexpr table, which lives for the whole program.
const FormDesign& infoWindowForm()
{
    return Form;
}

} // namespace tinctor::ui
