// The demonstration database that trev_make_demo_db writes, for the tools
// and the tests that work on it.
#pragma once

#include <filesystem>

namespace trev::writer {

// Writes the demonstration database into `dir` (created when missing): the
// manufacturers Vorelec (vor125: moulded-case and open breakers, an
// upstream-only catalogue vor125a.dug without modular kinds, modular
// breakers of both standards, no-thermal breakers, switches, and its motor
// catalogue tl125.dmt, which has no ".dug" nor ".itr") and Brantheim
// (bran40), the pair tables of every function and voltage, and the marker
// file. Only files of the database are written, each replaced when it
// exists; raises std::runtime_error on failure.
void EcritBaseDemo(const std::filesystem::path& dir);

}  // namespace trev::writer
