// What the start-up and the main window take from the platform: the
// registry hives, the installation message box and the end of the process.
#pragma once

#include <string>

#include "app/Demarrage.h"

namespace trev {

// The registry stand-in's handle of a hive.
std::uint32_t HandleRacine(TRacine hive);

// Reads the string value `name` under `key` of a hive, the key opened for
// reading only; false when the key does not open.
bool LitChaineRegistre(TRacine hive, const std::string& key, const std::string& name, std::string& value);

// The start-up's hooks over the registry stand-in, the task-dialog message
// box (warning, OK and Help, no owner window) and the end of the process.
TDemarrage EnvironnementProgramme();

// The stored "DataBase" of the program key in a hive, unchanged; empty
// when there is none.
std::string BaseStockee(TRacine hive);

}  // namespace trev
