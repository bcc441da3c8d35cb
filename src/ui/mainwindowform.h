#pragma once

#include "readouttexts.h"

#include "ui/form/formdesign.h"

namespace tinctor::ui {

// The main window "Form1" as it was designed.
const FormDesign& mainWindowForm();

// The readouts' texts as the form was designed, before any colour: what each panel starts with.
ReadoutTexts designedCaptureTexts();
ReadoutTexts designedCompositionTexts();

} // namespace tinctor::ui
