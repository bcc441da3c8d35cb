#pragma once

#include "ui/form/formdesign.h"

namespace tinctor::ui {

// The main window "Form1" as it was designed.
const FormDesign& mainWindowForm();

} // namespace tinctor::ui
