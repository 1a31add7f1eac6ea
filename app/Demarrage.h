// Start-up of the program, before any window exists: the check that the
// program was installed (a "DataBase" setting in the registry), the choice
// of the hive the settings are first read from, and the command line.
// Standard library only: the registry, the message box and the end of the
// process are reached through the hooks of TDemarrage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/Model.h"

namespace trev {

// The registry hives, as the start-up and the settings store name them.
enum class TRacine { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

// The program key, relative to a hive.
inline const std::string kCleProgramme = "Software\\Vorn\\Trevalonder7";

// The hive in which "DataBase" was found (the current user's until the
// start-up has run).
TRacine& RacineRegistre();

// The settings store's number for a hive: classes root 0, current user 1,
// local machine 2, users 3, current configuration 5, dynamic data 6; any
// other hive 1.
int IndexRacine(TRacine hive);

// What the start-up needs from outside.
struct TDemarrage {
    // Reads the string value `name` under `key` of `hive`, opened for
    // reading only: false when the key does not open; an absent value reads
    // as empty.
    std::function<bool(TRacine hive, const std::string& key, const std::string& name, std::string& value)>
        LitChaine;
    // Shows the installation message (instruction, a line break, content).
    std::function<void(const std::string& texte)> MessageInstallation;
    // Ends the process with that exit code. When it returns (as in tests),
    // the start-up stops there.
    std::function<void(int code)> TermineProcessus;
    // Whether a directory exists; std::filesystem when unset.
    std::function<bool(const std::string& path)> RepertoireExiste;
};

// A text that begins and ends with a double quote loses them, and each
// doubled double quote inside becomes one; any other text is unchanged.
std::string RetireGuillemets(const std::string& s);

// Reads "DataBase" under the program key of `hive` into BaseDonnees (quotes
// removed) and tells whether it is not empty. A key that does not open
// leaves BaseDonnees unchanged and answers false.
bool LitBaseRegistre(TRacine hive, const TDemarrage& env, TParametresDemarrage& params);

// The installation check, then the command line (`args` without the
// program's name). True when there was no argument or the whole command
// line was read; false when its reading stopped on an error, or when the
// installation check failed and TermineProcessus returned.
bool LitParametresDemarrage(const std::vector<std::string>& args, const TDemarrage& env,
                            TParametresDemarrage& params = ParametresDemarrage());

}  // namespace trev
