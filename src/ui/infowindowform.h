#pragma once

#include "ui/form/formdesign.h"

namespace tinctor::ui {

// The information window "Varnel" as it was designed.
const FormDesign& infoWindowForm();

} // namespace tinctor::ui
