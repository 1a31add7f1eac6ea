// The program: the interface language and the start-up parameters before
// any window, then the application, the main window and the message loop.
#include <QApplication>
#include <string>
#include <vector>

#include "app/Demarrage.h"
#include "app/Environnement.h"
#include "app/UTrevalonder.h"
#include "platform/Locale.h"

int main(int argc, char** argv) {
    // The platform's and the program's own initialisations.
    trev::InitUserLocale();
    std::vector<std::string> args(argv + 1, argv + argc);
    const trev::TDemarrage env = trev::EnvironnementProgramme();
    trev::LitParametresDemarrage(args, env);

    QApplication app(argc, argv);
    trev::TForm1 form;
    trev::Form1 = &form;
    // Until the stored settings restore it, the directory is the one
    // registered in the hive found at start-up.
    form.LitBaseStockee = [] { return trev::BaseStockee(trev::RacineRegistre()); };
    form.show();
    const int code = app.exec();
    trev::Form1 = nullptr;
    return code;
}
