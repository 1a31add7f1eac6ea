// What the program's application object knew: its main form (the first
// form created) and its title.
#pragma once

#include <string>

class QWidget;

namespace trev {

// The main form, or null while there is none (or once it is destroyed).
QWidget* MainFormWindow();
void SetMainFormWindow(QWidget* form);
// The application's title: the program's display name.
std::string ApplicationTitle();

}  // namespace trev
