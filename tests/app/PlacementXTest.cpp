// The main window's placement on a real X server, with a window manager
// and without one: eleven starts and closes leave the window where it was.
// The test starts its own server (Xvfb) and window manager (openbox) when
// they are installed, and skips otherwise; it never uses the display it
// may have been started from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/support/TempDir.h"

namespace {

using namespace trev;

// The X server's display (":N"), empty when none could be started.
std::string& Ecran() {
    static std::string d;
    return d;
}

// A program found on the PATH, or empty.
std::string Programme(const char* nom) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t debut = 0; debut <= dirs.size();) {
        const std::size_t fin = std::min(dirs.find(':', debut), dirs.size());
        const std::string candidat = dirs.substr(debut, fin - debut) + "/" + nom;
        if (access(candidat.c_str(), X_OK) == 0) return candidat;
        debut = fin + 1;
    }
    return {};
}

// Starts a program that dies with this process; its process id, or -1.
pid_t Lance(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nul = open("/dev/null", O_RDWR);
    dup2(nul, 0);
    dup2(nul, 1);
    dup2(nul, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

void Arrete(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An X server of its own: Xvfb writes the display number it took to the
// pipe once it accepts clients.
pid_t DemarreServeur() {
    const std::string xvfb = Programme("Xvfb");
    if (xvfb.empty()) return -1;
    int tube[2];
    if (pipe(tube) != 0) return -1;
    const pid_t pid = Lance({xvfb, "-displayfd", std::to_string(tube[1]), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"});
    close(tube[1]);
    std::string lu;
    pollfd p{tube[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(tube[0], &c, 1) == 1 && c != '\n') lu += c;
    close(tube[0]);
    if (lu.empty()) {
        Arrete(pid);
        return -1;
    }
    Ecran() = ":" + lu;
    return pid;
}

class PlacementX : public ::testing::Test {
protected:
    void SetUp() override {
        if (Ecran().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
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
        Arrete(gestionnaire);
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    // Starts openbox on the server; false when it is not installed or did
    // not get ready.
    bool DemarreGestionnaire() {
        const std::string openbox = Programme("openbox");
        if (openbox.empty()) return false;
        const std::string pret = (hives.Path() / "openbox-ready").string();
        gestionnaire = Lance({openbox, "--sm-disable", "--startup", Programme("touch") + " " + pret});
        for (int i = 0; i < 200 && !std::filesystem::exists(pret); ++i) QTest::qWait(50);
        return std::filesystem::exists(pret);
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

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own flags out of argv: ask it.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    const pid_t serveur = DemarreServeur();
    if (serveur < 0) return RUN_ALL_TESTS();  // every test skips
    setenv("DISPLAY", Ecran().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int code = 0;
    {
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    Arrete(serveur);
    return code;
}
