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
#include <string>
#include <vector>

#include "app/Environnement.h"
#include "app/StockageRegistre.h"
#include "app/UTrevalonder.h"
#include "platform/Registry.h"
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

    // Starts, shows and closes the main window `fois` times; the frame's
    // positions as shown, and as stored after each close.
    void Demarrages(int fois, bool cadre) {
        for (int run = 0; run < fois; ++run) {
            SCOPED_TRACE(run);
            TParametresDemarrage p;
            TDemarrage env = EnvironnementProgramme();
            env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
            LitParametresDemarrage({}, env, p);
            TForm1 f(p, 96);
            f.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            // Under a window manager, once it has put its frame around the
            // window.
            if (cadre) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return f.geometry().topLeft() != f.pos(); }, 5000));
            }
            EXPECT_EQ(f.pos(), QPoint(200, 208));
            f.close();
            TStockageRegistre store(1, kCleProgramme);
            EXPECT_EQ(store.Lit("Placement.Left"), std::optional<TValeur>(int32_t{200}));
            EXPECT_EQ(store.Lit("Placement.Top"), std::optional<TValeur>(int32_t{208}));
        }
    }

    test::TempDir base, hives;
    pid_t gestionnaire = -1;
};

TEST_F(PlacementX, ElevenStartsUnderAWindowManagerLeaveTheWindowWhereItWas) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    Demarrages(11, true);
}

TEST_F(PlacementX, ElevenStartsWithoutAWindowManagerLeaveTheWindowWhereItWas) { Demarrages(11, false); }

}  // namespace

int main(int argc, char** argv) { return trev::test::MainServeurX(argc, argv); }
