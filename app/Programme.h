// The program's start, shared by its main and by the start-up benchmark so
// that both do the same.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace trev {

class TForm1;

// Before the application object exists: the private runtime directory, the
// user's locale, the interface language (so that every window and message is
// in it) and the start-up parameters, which may end the process.
void DemarreProgramme(const std::vector<std::string>& args);

// Once the application object exists: the designed faces and Qt's own
// French texts, then the main window and the about box (created after it),
// known to the rest of the program while `corps` runs; returns its result.
int AvecFenetresProgramme(const std::function<int(TForm1&)>& corps);

}  // namespace trev
