#pragma once

#include "formspec.h"

namespace tinctor::ui {

// The main window "Form1" as it was designed.
const FormSpec& mainWindowForm();

} // namespace tinctor::ui
