// The fixture of the tests that open the main window under the offscreen
// platform: the test database, hives of the test's own, the faces and Qt's
// French texts as the program loads them at start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Demarrage.h"
#include "app/UTrevalonder.h"
#include "common/FormatSettings.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "tests/app/Fixture.h"
#include "tools/BaseDemo.h"
#include "tests/support/TempDir.h"

namespace trev::test {

class FenetreTest : public ::testing::Test {
protected:
    FenetreTest() : params{dir.Dir(), "", 2147483647.0} {
        ChargePolicesConception();
        ChargeTraductionsQt();
        FormatSettings().DecimalSeparator = ",";
        EcritBaseTest(dir.Path());
        SetRegistryDir(registre.Dir());
        RacineRegistre() = TRacine::CurrentUser;
        // A user whose first references were chosen.
        TRegistry u(HKEY_CURRENT_USER);
        u.OpenKey(kCleProgramme, true);
        u.WriteInteger("CmbxRefAmont_ItemIndex", 0);
        u.WriteInteger("CmbxRefAval_ItemIndex", 0);
    }
    ~FenetreTest() override {
        FormatSettings().DecimalSeparator = separateur;
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    // A window shown for the first time: the first full load has run.
    std::unique_ptr<TForm1> Ouvre(int dpi = 96) {
        auto f = std::make_unique<TForm1>(params, dpi);
        f->MontreErreur = [this](const std::string& e) { erreurs.push_back(e); };
        f->show();
        return f;
    }

    // Makes the demo database in `demo`, as its maker writes it, and points
    // the next window at it.
    void PrendBaseDemo(const TempDir& demo) {
        writer::EcritBaseDemo(demo.Path());
        params.BaseDonnees = demo.Dir();
    }

    std::string separateur = FormatSettings().DecimalSeparator;
    TempDir registre;
    TempDir dir;
    TParametresDemarrage params;
    std::vector<std::string> erreurs;
};

}  // namespace trev::test
