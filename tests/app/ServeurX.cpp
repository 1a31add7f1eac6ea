#include "tests/app/ServeurX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace trev::test {
namespace {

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

}  // namespace

const std::string& EcranX() { return Ecran(); }

pid_t DemarreOpenbox(const std::filesystem::path& dossier) {
    const std::string openbox = Programme("openbox");
    if (openbox.empty()) return -1;
    const std::string pret = (dossier / "openbox-ready").string();
    const pid_t pid = Lance({openbox, "--sm-disable", "--startup", Programme("touch") + " " + pret});
    for (int i = 0; i < 200 && !std::filesystem::exists(pret); ++i) QTest::qWait(50);
    if (std::filesystem::exists(pret)) return pid;
    Arrete(pid);
    return -1;
}

void Arrete(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int MainServeurX(int argc, char** argv) {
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

}  // namespace trev::test
