// What the program's application object knew: its main form (the first
// form created) and its title; and what it found on the system at start:
// the faces the windows were designed with and Qt's own texts in French.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace trev {

// The main form, or null while there is none (or once it is destroyed).
QWidget* MainFormWindow();
void SetMainFormWindow(QWidget* form);
// The application's title: the program's display name.
std::string ApplicationTitle();

// What the application does with an error that escaped the handling of a
// window's message: shows its message in an error box titled with the
// application's title. SetExceptionHandler puts a handler of its own in the
// box's place (tests); nullptr gives the box back.
void HandleException(const std::string& message);
void SetExceptionHandler(std::function<void(const std::string& message)> handler);

// Makes the designed faces "Tahoma" and "MS Sans Serif" available: Debian
// ships metric-compatible copies with Wine, in a folder that fontconfig
// does not scan. ("Arial" needs nothing: fontconfig knows it as an alias
// of its metric-compatible face; nor does bold Tahoma, which the windows
// draw with the bold "Liberation Sans".) A face whose file is missing falls back
// as any unknown face does. Once per process, once the application object
// exists; later calls do nothing.
void ChargePolicesConception();
// Qt's own texts (standard buttons, the folder dialog, context menus) in
// French, from Qt's translations. Once per process, once the application
// object exists; false when the translations are not installed.
bool ChargeTraductionsQt();

}  // namespace trev
