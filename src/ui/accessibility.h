#pragma once

class QWidget;

namespace tinctor::ui {

// Gives the controls of the built main window ("Form1") the Italian names and descriptions a
// screen reader speaks. A readout keeps its name whatever it shows; its current text is given to
// the screen reader as the readout's text. The tab order is left as the form made it.
void describeMainWindow(QWidget& window);

// The same for the built information window ("Varnel").
void describeInfoWindow(QWidget& window);

} // namespace tinctor::ui
