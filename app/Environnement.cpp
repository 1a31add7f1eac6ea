/*
 * Ties the start-up hooks to the platform: each hive has a registry handle, string values are read
 * from keys opened read-only, the installation message is shown as a task dialog, and the process
 * is ended with std::exit. EnvironnementProgramme gathers these into a TDemarrage for
 * LitParametresDemarrage, and BaseStockee reads the stored "DataBase" through the same reader.
 */
#include "app/Environnement.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "common/uVistaFuncs.h"
#include "platform/Registry.h"

namespace trev {

std::uint32_t HandleRacine(TRacine hive) {
    switch (hive) {
    case TRacine::ClassesRoot: return HKEY_CLASSES_ROOT;
    case TRacine::CurrentUser: return HKEY_CURRENT_USER;
    case TRacine::LocalMachine: return HKEY_LOCAL_MACHINE;
    case TRacine::Users: return HKEY_USERS;
    case TRacine::PerformanceData: return HKEY_PERFORMANCE_DATA;
    case TRacine::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case TRacine::DynData: return HKEY_DYN_DATA;
    }
    return HKEY_CURRENT_USER;
}

bool LitChaineRegistre(TRacine hive, const std::string& key, const std::string& name, std::string& value) {
    TRegistry reg(HandleRacine(hive));
    if (!reg.OpenKeyReadOnly(key)) return false;
    // A value that is absent or not a string reads as empty, and the call still answers true. Only
    // a key that does not open is a failure.
    value = reg.ValueExists(name) && reg.GetDataType(name) == TRegDataType::rdString ? reg.ReadString(name)
                                                                                       : std::string();
    reg.CloseKey();
    return true;
}

namespace {

// The installation message: a task dialog of the warning kind with OK and
// Help, help context 0 and no owner window. No window exists yet, nor the
// application object: one is made for the box alone.
void MontreMessageInstallation(const std::string& texte) {
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        // These are static because QApplication keeps references to argc and argv for as long as
        // it lives. The object made here is destroyed when the function returns.
        static int argc = 1;
        static char nom[] = "trevalonder7";
        static char* argv[] = {nom, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    TaskMessageDlg(texte, mtWarning, TMsgDlgButtons{mbOK, mbHelp}, 0, nullptr);
}

}  // namespace

TDemarrage EnvironnementProgramme() {
    TDemarrage env;
    env.LitChaine = LitChaineRegistre;
    env.MessageInstallation = MontreMessageInstallation;
    // RepertoireExiste is left unset, so the start-up checks directories through std::filesystem.
    env.TermineProcessus = [](int code) { std::exit(code); };
    return env;
}

std::string BaseStockee(TRacine hive) {
    std::string value;
    // Unlike LitBaseRegistre, this keeps any surrounding quotes, and a key that does not open
    // reads as empty.
    if (!LitChaineRegistre(hive, kCleProgramme, "DataBase", value)) return {};
    return value;
}

}  // namespace trev
