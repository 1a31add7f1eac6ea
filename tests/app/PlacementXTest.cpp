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
#include <string>
#include <vector>

#include "app/Environnement.h"
#include "app/StockageRegistre.h"
#include "app/UTrevalonder.h"
#include "platform/Registry.h"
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
