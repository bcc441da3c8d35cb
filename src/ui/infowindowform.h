#pragma once

#include "formspec.h"

namespace tinctor::ui {

// The information window "Varnel" as it was designed.
const FormSpec& infoWindowForm();

} // namespace tinctor::ui
