// The program: the interface language and the start-up parameters before
// any window, then the application, the main window and the message loop.
#include <QApplication>
#include <string>
#include <vector>

#include "app/Programme.h"
#include "app/UTrevalonder.h"

int main(int argc, char** argv) {
    trev::DemarreProgramme(std::vector<std::string>(argv + 1, argv + argc));
    QApplication app(argc, argv);
    // The first show restores the stored settings; they are saved when the
    // window is closed, or when it is destroyed after "Quitter".
    return trev::AvecFenetresProgramme([&app](trev::TForm1& form) {
        form.show();
        return app.exec();
    });
}
