// The running program's file: its full path, as the system gives it, or
// the path set for tests.
#pragma once

#include <string>

namespace trev {

std::string ProgramFileName();
// Makes ProgramFileName answer `path` (tests); an empty text gives back the
// real program file.
void SetProgramFileName(const std::string& path);

}  // namespace trev
