// Version information embedded in a program at build time (CMake function
// trev_embed_version) and read back from the file itself: a block that
// starts with a marker of its own, then "Key=Value" lines, up to a zero
// byte.
#pragma once

#include <map>
#include <string>

namespace trev {

// The marker that opens a version block (built at run time, so that the
// reader does not carry it itself).
std::string VersionBlockMarker();

// Reads the first version block of a file into `values` (key → value).
// False, with `values` empty, when the file cannot be opened or holds no
// block; a read error of a file that opened raises std::system_error.
bool ReadVersionBlock(const std::string& fileName, std::map<std::string, std::string>& values);

}  // namespace trev
