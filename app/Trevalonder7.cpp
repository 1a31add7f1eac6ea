// The program: the interface language and the start-up parameters before
// any window, then the application, the main window and the message loop.
#include <QApplication>
#include <string>
#include <vector>

#include "app/About.h"
#include "app/Demarrage.h"
#include "app/Environnement.h"
#include "app/UTrevalonder.h"
#include "common/UInfos.h"
#include "platform/Application.h"
#include "platform/Locale.h"
#include "platform/RuntimeDir.h"

int main(int argc, char** argv) {
    // The platform's initialisations, then the main window's module: the
    // language first, so that every window and message is in it; then the
    // start-up parameters, which may end the process.
    trev::EnsureRuntimeDir();
    trev::InitUserLocale();
    std::string langue;
    trev::ApplyLanguage(true, langue);
    const std::vector<std::string> args(argv + 1, argv + argc);
    trev::LitParametresDemarrage(args, trev::EnvironnementProgramme());

    QApplication app(argc, argv);
    trev::ChargePolicesConception();
    trev::ChargeTraductionsQt();
    int code = 0;
    {
        trev::TForm1 form;
        trev::Form1 = &form;
        trev::SetMainFormWindow(&form);
        trev::TAboutBox about;
        trev::AboutBox = &about;
        // The first show restores the stored settings; they are saved when
        // the window is closed, or when it is destroyed after "Quitter".
        form.show();
        code = app.exec();
        trev::AboutBox = nullptr;
        trev::SetMainFormWindow(nullptr);
    }
    return code;
}
