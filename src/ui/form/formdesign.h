#pragma once

// The form engine: builds a window from a table that lists every control with its kind, place and
// look. Tables keep the forms exactly as they were designed: places in twips, each control fixed
// where it was put, and the object names the program, its tests and screen readers know it by.

#include "controlname.h"

#include <span>

namespace tinctor::ui {

// A window described as data: every control with its kind, container, place and look, as the
// form was designed. Places and sizes are in twips (1/1440 inch).

inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    // Rounded to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

enum class Kind { Button, Label, Panel, Swatch, ScrollBar, Image, ListBox, DropDownList };

// Text alignment, border and background of a label or image; combine with |.
enum Look : unsigned {
    LeftText = 0,
    Centre = 1u << 0,
    RightText = 1u << 1,
    Border = 1u << 2,
    Transparent = 1u << 3,
    SizeToText = 1u << 4, // the label grows or shrinks to its text
    Stretch = 1u << 5,    // an image's picture is stretched to the control
    Disabled = 1u << 6,
    OffScreen = 1u << 7, // never seen: takes no keyboard focus
};

enum class FontKind {
    Window,      // the window's own font
    SansBold,    // "MS Sans Serif" 8.25 pt bold
    SansRegular, // "MS Sans Serif" 8.25 pt
    Courier,     // "Courier New" 8.25 pt
    TitleSerif,  // "Times New Roman" 18 pt bold
};

struct Rgb {
    int red = -1;
    int green = -1;
    int blue = -1;

    constexpr bool isSet() const { return red >= 0; }
};

inline constexpr Rgb NoColour{};
// Colours both windows are drawn with.
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb LightGrey{224, 224, 224};

struct ControlDesign {
    ControlName name;
    Kind kind;
    ControlName container; // the window's name or a panel's
    int left;
    int top;
    int width;
    int height;
    const char* text; // caption, or ":/resource" for a picture
    Rgb back;
    Rgb fore;
    unsigned look;
    FontKind font;
    int tabIndex; // -1: takes no part in the tab order
};

struct LineDesign {
    ControlName name;
    ControlName container;
    int x1;
    int y1;
    int x2;
    int y2;
    Rgb colour; // NoColour: the window's text colour
};

enum class StackOrder {
    BackToFront, // a later control lies on top of an earlier one
    FrontToBack, // an earlier control lies on top of a later one
};

struct FormDesign {
    ControlName name;
    const char* caption;
    Rgb back;      // NoColour: the toolkit's window background
    FontKind font; // the font of every control with FontKind::Window
    int clientWidth;
    int clientHeight;
    std::span<const ControlDesign> controls;
    StackOrder order;
    std::span<const LineDesign> lines; // drawn over every control they cross
};

} // namespace tinctor::ui
