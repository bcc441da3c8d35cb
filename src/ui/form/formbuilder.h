#pragma once

#include "formdesign.h"

class QWidget;

namespace tinctor::ui {

// Makes the controls of a designed form on window, which takes the form's name, caption, client
// size and background. Controls are found afterwards by their object names.
void buildForm(const FormDesign& form, QWidget& window);

} // namespace tinctor::ui
