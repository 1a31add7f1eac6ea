#include "app/Programme.h"

#include "app/About.h"
#include "app/Demarrage.h"
#include "app/Environnement.h"
#include "app/UTrevalonder.h"
#include "catalog/Blocs.h"
#include "common/UInfos.h"
#include "platform/Application.h"
#include "platform/GrandesPages.h"
#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/RuntimeDir.h"

namespace trev {

void DemarreProgramme(const std::vector<std::string>& args) {
    // A settings save past the file-size limit fails and says so.
    FailWritesPastTheFileSizeLimit();
    EnsureRuntimeDir();
    // Catalogues and pair tables of many megabytes are read into large pages.
    InstalleConseilBlocs(&ConseilleGrandesPages);
    InitUserLocale();
    std::string langue;
    ApplyLanguage(true, langue);
    LitParametresDemarrage(args, EnvironnementProgramme());
}

int AvecFenetresProgramme(const std::function<int(TForm1&)>& corps) {
    ChargePolicesConception();
    ChargeTraductionsQt();
    TForm1 form;
    Form1 = &form;
    SetMainFormWindow(&form);
    TAboutBox about;
    AboutBox = &about;
    struct Oubli {
        ~Oubli() {
            AboutBox = nullptr;
            SetMainFormWindow(nullptr);
        }
    } oubli;
    return corps(form);
}

}  // namespace trev
