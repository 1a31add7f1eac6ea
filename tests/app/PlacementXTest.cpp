// The main window's placement on a real X server, with a window manager
// and without one: eleven starts and closes leave the window where it was.
// The test starts its own server (Xvfb) and window manager (openbox) when
// they are installed, and skips otherwise; it never uses the display it
// may have been started from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "app/Echelle.h"
#include "app/Environnement.h"
#include "app/StockageRegistre.h"
#include "app/UTrevalonder.h"
#include "platform/Registry.h"
#include "sheets/UListeProt.h"
#include "tests/app/Fixture.h"
#include "tests/app/ServeurX.h"
#include "tests/support/TempDir.h"

namespace {

using namespace trev;

class PlacementX : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::EcranX().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        test::EcritBaseTest(base.Path());
        base.Write("Trevalonder7DB.inf", "");
        SetRegistryDir(hives.Dir());
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kCleProgramme, true));
        reg.WriteString("DataBase", base.Dir());
        reg.WriteInteger("Placement.Left", 200);
        reg.WriteInteger("Placement.Top", 208);
    }
    void TearDown() override {
        test::Arrete(gestionnaire);
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    // Starts openbox on the server; false when it is not installed or did
    // not get ready.
    bool DemarreGestionnaire() {
        gestionnaire = test::DemarreOpenbox(hives.Path());
        return gestionnaire > 0;
    }

    // Waits until the window is shown and, under a window manager, framed;
    // then until it has stayed in place for a while, so that any move the
    // program asked for has been made.
    static void Pose(QWidget& w, bool cadre) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (cadre) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry().topLeft() != w.pos(); }, 5000));
        }
        QRect avant = w.frameGeometry();
        for (int stable = 0, essai = 0; stable < 5 && essai < 100; ++essai) {
            QTest::qWait(50);
            stable = w.frameGeometry() == avant ? stable + 1 : 0;
            avant = w.frameGeometry();
        }
    }

    // A start of the program: the main window at `dpi` from the settings,
    // shown.
    std::unique_ptr<TForm1> Demarre(int dpi, bool cadre) {
        TDemarrage env = EnvironnementProgramme();
        env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
        TParametresDemarrage& p = params.emplace_back();
        LitParametresDemarrage({}, env, p);
        auto f = std::make_unique<TForm1>(p, dpi);
        f->MontreErreur = [](const std::string& e) { ADD_FAILURE() << e; };
        f->show();
        Pose(*f, cadre);
        return f;
    }

    // Starts, shows and closes the main window `fois` times; the frame's
    // positions as shown, and as stored after each close.
    void Demarrages(int fois, bool cadre) {
        for (int run = 0; run < fois; ++run) {
            SCOPED_TRACE(run);
            auto f = Demarre(96, cadre);
            EXPECT_EQ(f->pos(), QPoint(200, 208));
            f->close();
            TStockageRegistre store(1, kCleProgramme);
            EXPECT_EQ(store.Lit("Placement.Left"), std::optional<TValeur>(int32_t{200}));
            EXPECT_EQ(store.Lit("Placement.Top"), std::optional<TValeur>(int32_t{208}));
        }
    }

    static void Place(const std::string& cle, int gauche, int haut) {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(cle, true));
        reg.WriteInteger("Placement.Left", gauche);
        reg.WriteInteger("Placement.Top", haut);
    }

    // Windows put back partly off the screen come back whole: the main
    // window placed at the right edge at one resolution and started at the
    // other, a sheet dragged below the screen, a window larger than the
    // screen. The frame counts; the size does not change; a place that
    // fits is kept exactly.
    void Entieres(bool cadre) {
        const std::string cleFiche = kCleProgramme + "\\FDisjoncteur";
        for (const auto& [avant, apres] : {std::pair{96, 120}, std::pair{120, 96}}) {
            SCOPED_TRACE(std::to_string(avant) + " dpi, then " + std::to_string(apres));
            auto f = Demarre(avant, cadre);
            const QRect zone = f->screen()->availableGeometry();
            const int gauche = zone.right() + 1 - f->frameGeometry().width(), haut = zone.top() + 40;
            f.reset();
            Place(kCleProgramme, gauche, haut);
            f = Demarre(apres, cadre);
            const QRect c = f->frameGeometry();
            EXPECT_EQ(f->size(), QSize(MetALEchelle(649, apres), MetALEchelle(583, apres)));
            if (apres > avant) {  // moved in by the difference of width
                EXPECT_EQ(c.right(), zone.right()) << c.left() << " " << c.width();
            } else {  // it fits: kept exactly
                EXPECT_EQ(c.left(), gauche);
            }
            EXPECT_EQ(c.top(), haut);
            EXPECT_TRUE(zone.contains(c));

            // The upstream sheet, its frame dragged 19 pixels below the
            // screen: it comes back with its bottom edge on the screen's.
            f->Action("Afficherdeuxfichesmatriel1")->trigger();
            QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
            ASSERT_NE(FDisjoncteurAmont, nullptr);
            Pose(*FDisjoncteurAmont, cadre);
            const QSize taille = FDisjoncteurAmont->frameGeometry().size();
            f.reset();
            Place(cleFiche, 100, zone.bottom() + 1 + 19 - taille.height());
            f = Demarre(apres, cadre);
            QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
            ASSERT_NE(FDisjoncteurAmont, nullptr);
            Pose(*FDisjoncteurAmont, cadre);
            const QRect fiche = FDisjoncteurAmont->frameGeometry();
            EXPECT_EQ(fiche.size(), taille);
            EXPECT_EQ(fiche.top(), zone.bottom() + 1 - taille.height());
            // Wider than the screen (at 120 dots per inch on a scaled
            // screen), a dialog is put against its left edge by the window
            // manager.
            if (taille.width() <= zone.width()) {
                EXPECT_EQ(fiche.left(), 100);
            } else {
                EXPECT_TRUE(zone.contains(fiche.topLeft()));
            }
            f.reset();
        }
        // Larger than the screen (at twice the design resolution): the top
        // left corner comes onto the screen, and stays where it is on it.
        Place(kCleProgramme, -40, -10);
        auto f = Demarre(192, cadre);
        const QRect zone = f->screen()->availableGeometry();
        ASSERT_GT(f->frameGeometry().height(), zone.height());
        EXPECT_EQ(f->frameGeometry().topLeft(), zone.topLeft());
        EXPECT_EQ(f->size(), QSize(MetALEchelle(649, 192), MetALEchelle(583, 192)));
        f.reset();
        Place(kCleProgramme, 100, 60);
        f = Demarre(192, cadre);
        EXPECT_EQ(f->frameGeometry().topLeft(), QPoint(100, 60));
    }

    test::TempDir base, hives;
    // The start-up parameters of each start, which its window keeps.
    std::list<TParametresDemarrage> params;
    pid_t gestionnaire = -1;
};

TEST_F(PlacementX, ElevenStartsUnderAWindowManagerLeaveTheWindowWhereItWas) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    Demarrages(11, true);
}

TEST_F(PlacementX, ElevenStartsWithoutAWindowManagerLeaveTheWindowWhereItWas) { Demarrages(11, false); }

TEST_F(PlacementX, WindowsPutBackPartlyOffTheScreenShowWholeUnderAWindowManager) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    Entieres(true);
}

TEST_F(PlacementX, WindowsPutBackPartlyOffTheScreenShowWholeWithoutAWindowManager) { Entieres(false); }

}  // namespace

int main(int argc, char** argv) { return trev::test::MainServeurX(argc, argv); }
