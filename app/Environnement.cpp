#include "app/Environnement.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <memory>

#include "common/ResStrings.h"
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
    value = reg.ValueExists(name) && reg.GetDataType(name) == TRegDataType::rdString ? reg.ReadString(name)
                                                                                       : std::string();
    reg.CloseKey();
    return true;
}

namespace {

// The installation message: its first line as the instruction, the rest as
// the content, under the warning title.
void MontreMessageInstallation(const std::string& texte) {
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char nom[] = "trevalonder7";
        static char* argv[] = {nom, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    const QString t = QString::fromStdString(texte);
    const qsizetype coupure = t.indexOf(QLatin1Char('\r'));
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(ResStr("SMsgDlgWarning")),
                    coupure < 0 ? t : t.left(coupure), QMessageBox::Ok);
    if (coupure >= 0) box.setInformativeText(t.mid(coupure + 1).remove(QLatin1Char('\n')));
    box.exec();
}

}  // namespace

TDemarrage EnvironnementProgramme() {
    TDemarrage env;
    env.LitChaine = LitChaineRegistre;
    env.MessageInstallation = MontreMessageInstallation;
    env.TermineProcessus = [](int code) { std::exit(code); };
    return env;
}

std::string BaseStockee(TRacine hive) {
    std::string value;
    if (!LitChaineRegistre(hive, kCleProgramme, "DataBase", value)) return {};
    return value;
}

}  // namespace trev
