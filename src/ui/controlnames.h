#pragma once

#include "ui/form/controlname.h"

// The object names of both windows' controls, as the forms were designed, each with what it is.
// The layout tables, the handlers and the accessible names all take them from here. Tests that
// look at the running program from outside (through the accessibility bus, or a screen reader's
// view) spell the names out, as those tools see them.

namespace tinctor::ui::mainform {

// clang-format off
inline constexpr ControlName Window{"Form1"};               // Form1: the main window
inline constexpr ControlName Title{"Image1"};               // Image1: the program's title picture
inline constexpr ControlName ModeButton{"Command3"};        // Command3: CAPTURE / MAKE, switches between the panels
inline constexpr ControlName InfoButton{"Command4"};        // Command4: INFO, opens the information window
inline constexpr ControlName FindButton{"Command2"};        // Command2: Trova Hex, composes a colour from typed hex pairs
inline constexpr ControlName CopyButton{"Command6"};        // Command6: Copia, opens the copy menu
inline constexpr ControlName ExitButton{"Command5"};        // Command5: ESCI, ends the program
inline constexpr ControlName BgrText{"Colore"};             // Colore: the captured colour's six hex digits, blue, green, red
inline constexpr ControlName PanelTitles{"Label5"};         // Label5: the panels' titles, (0) COMPOSITION, (1) CAPTURE
inline constexpr ControlName Captions{"Label1"};            // Label1: the panels' fixed captions (RGB, HEX, %, ROSSO, ...)

inline constexpr ControlName CapturePanel{"CAPT"};          // CAPT: the capture panel, the colour under the pointer
inline constexpr ControlName CaptureDecimal{"RG"};          // RG: the capture panel's decimal readouts, red/green/blue
inline constexpr ControlName CaptureHex{"ex"};              // ex: the capture panel's hexadecimal readouts, red/green/blue
inline constexpr ControlName CapturePercent{"perr"};        // perr: the capture panel's percentages, red/green/blue
inline constexpr ControlName CapturePacked{"Label4"};       // Label4: the capture panel's packed colour number (LUNGO)
inline constexpr ControlName CaptureHtml{"label3"};         // label3: the capture panel's HTML code
inline constexpr ControlName CaptureButton{"Command1"};     // Command1: Attiva / Disattiva Capture, switches capture on and off
inline constexpr ControlName CaptureSwatch{"Picture2"};     // Picture2: the captured colour's swatch
inline constexpr ControlName CaptureTopLine{"Line3"};       // Line3: the capture panel's top rule
inline constexpr ControlName HeadingLines{"Line1"};         // Line1: the rules under the headings, (0) capture, (1) composition

inline constexpr ControlName CompositionPanel{"COLO"};      // COLO: the composition panel, a colour made with three bars
inline constexpr ControlName Bars{"Scrol"};                 // Scrol: the composition panel's scroll bars, red/green/blue
inline constexpr ControlName CompositionDecimal{"DEC"};     // DEC: the composition panel's decimal readouts, red/green/blue
inline constexpr ControlName CompositionHex{"ESA"};         // ESA: the composition panel's hexadecimal readouts, red/green/blue
inline constexpr ControlName CompositionPercent{"per"};     // per: the composition panel's percentages, red/green/blue
inline constexpr ControlName CompositionPacked{"INTE"};     // INTE: the composition panel's packed colour number (LUNGO)
inline constexpr ControlName CompositionHtml{"HTM"};        // HTM: the composition panel's HTML code
inline constexpr ControlName CompositionSwatch{"Picture1"}; // Picture1: the composed colour's swatch
inline constexpr ControlName CompositionTopLine{"Line2"};   // Line2: the composition panel's top rule

inline constexpr ControlName CopyMenu{"mcop"};              // mcop: the copy menu
inline constexpr ControlName CopyItems{"col"};              // col: the copy menu's items, (0) RGB to (4) HTML
// clang-format on

} // namespace tinctor::ui::mainform

namespace tinctor::ui::infoform {

// clang-format off
inline constexpr ControlName Window{"Varnel"};              // Varnel: the information window
inline constexpr ControlName CloseButton{"Command1"};       // Command1: an unseen button that closes the window
inline constexpr ControlName CodeList{"List1"};             // List1: the program's code, date and version
inline constexpr ControlName Details{"Combo1"};             // Combo1: the drop-down list of notes; Enter closes the window
inline constexpr ControlName RunFile{"Label3"};             // Label3: the caption beside the drop-down list
inline constexpr ControlName Description{"Label2"};         // Label2: the program's description
inline constexpr ControlName Icon{"Image1"};                // Image1: the icon; a click shows this window's own
inline constexpr ControlName IconFrame{"Label4"};           // Label4: the bordered strip the description sits in
inline constexpr ControlName NameLabels{"Label1"};          // Label1: the program's name, (0) the text, (1) its shadow
inline constexpr ControlName Background{"Image2"};          // Image2: the gradient behind everything; a click closes
inline constexpr ControlName SideLines{"Line4"};            // Line4: the frame's sides, (0) left in black, (1) right in white
inline constexpr ControlName EndLines{"Line3"};             // Line3: the frame's ends, (0) top in black, (1) bottom in white
// clang-format on

} // namespace tinctor::ui::infoform
