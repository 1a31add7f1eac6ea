// The data sheets opened from the main window under the offscreen
// platform: the sheet buttons in the one-sheet and the two-sheet modes,
// reuse and freeing, the refresh of a visible sheet after a change of its
// side, and the sheets' placement kept through the settings store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

#include "app/Demarrage.h"
#include "app/UTrevalonder.h"
#include "common/FormatSettings.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

class FichesTest : public ::testing::Test {
protected:
    FichesTest() : params{dir.Dir(), "", 2147483647.0} {
        ChargePolicesConception();
        ChargeTraductionsQt();
        FormatSettings().DecimalSeparator = ",";
        test::EcritBaseTest(dir.Path());
        SetRegistryDir(registre.Dir());
        RacineRegistre() = TRacine::CurrentUser;
        TRegistry u(HKEY_CURRENT_USER);
        u.OpenKey(kCleProgramme, true);
        u.WriteInteger("CmbxRefAmont_ItemIndex", 0);
        u.WriteInteger("CmbxRefAval_ItemIndex", 0);
    }
    ~FichesTest() override {
        FormatSettings().DecimalSeparator = separateur;
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    std::unique_ptr<TForm1> Ouvre(int dpi = 96) {
        auto f = std::make_unique<TForm1>(params, dpi);
        f->MontreErreur = [this](const std::string& e) { erreurs.push_back(e); };
        f->show();
        return f;
    }

    std::string separateur = FormatSettings().DecimalSeparator;
    test::TempDir registre;
    test::TempDir dir;
    TParametresDemarrage params;
    std::vector<std::string> erreurs;
};

// Pictures of both sheets on both pages to look at, not a test: skipped
// unless TREV_CAPTURE_FICHES names the folder to write them into. On the
// database of TREV_CAPTURE_DB (the demo database, for instance), at the
// resolution TREV_CAPTURE_DPI.
TEST_F(FichesTest, Capture) {
    const char* sortie = std::getenv("TREV_CAPTURE_FICHES");
    if (!sortie) GTEST_SKIP() << "TREV_CAPTURE_FICHES names no folder to write into";
    if (const char* base = std::getenv("TREV_CAPTURE_DB")) params.BaseDonnees = base;
    const char* dpiTexte = std::getenv("TREV_CAPTURE_DPI");
    const int dpi = dpiTexte ? std::atoi(dpiTexte) : 96;
    auto f = Ouvre(dpi);
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    auto capture = [&](TFiche* fiche, const char* nom) {
        ASSERT_NE(fiche, nullptr) << nom;
        const QString d = QString::fromLocal8Bit(sortie) + QStringLiteral("/%1-%2-").arg(QString::fromLatin1(nom)).arg(dpi);
        EXPECT_TRUE(fiche->grab().save(d + QStringLiteral("fiche.png"), "PNG"));
        fiche->PageControl1->setCurrentWidget(fiche->tbInfos);
        EXPECT_TRUE(fiche->grab().save(d + QStringLiteral("informations.png"), "PNG"));
    };
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    capture(FDisjoncteurAmont, "disjoncteur-amont");
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    capture(FDisjoncteurAval, "disjoncteur-aval");
    f->Model().CodeFonction = 102;
    f->Model().PlaceSpinner();
    f->Reflete();
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    capture(FInterrupteur, "interrupteur");
}

}  // namespace
}  // namespace trev
