/*
 * Runs the tests against a private virtual X server and drives it with synthetic input. The main
 * entry starts Xvfb and stores the display name it reports in a shared string. It then points
 * DISPLAY and the Qt platform at that server, runs the tests inside one QApplication, and stops
 * the server. The key, click and drag helpers look up X11 and XTest calls at run time on first
 * use, so without those libraries or a server they return false. Openbox can be started on the
 * same display when a window manager is needed.
 */
#include "tests/app/ServeurX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <dlfcn.h>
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

// Holds the display name, such as ":1", once the server is up; while it is empty the X helpers
// stay disabled.
std::string& Ecran() {
    static std::string d;
    return d;
}

// A program found on the PATH, or empty.
std::string Programme(const char* nom) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The loop runs while debut <= size so the last entry, which has no colon after it, is tried
    // too; when find returns npos, fin is clamped to the size. For "/a:/b" it tries /a/nom, then
    // /b/nom, then stops with debut at 6.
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
    // The parent gets the child's id, or -1 if fork failed; only the child goes on below.
    if (pid != 0) return pid;
    // The child gets SIGTERM when this process dies, so a crashed run leaves no server or window
    // manager behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nul = open("/dev/null", O_RDWR);
    dup2(nul, 0);
    dup2(nul, 1);
    dup2(nul, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv needs a full path, which Programme supplies; it returns only on failure, and the child
    // then exits with 127.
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
    // With -displayfd, Xvfb chooses a free display and writes its number to the pipe's write end.
    const pid_t pid = Lance({xvfb, "-displayfd", std::to_string(tube[1]), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"});
    // The parent closes its copy of the write end, so read sees end of file if Xvfb exits without
    // writing anything.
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

// The few calls of the X library and of its test extension that the key
// presses need, taken from the libraries when they are installed.
struct TBibliothequesX {
    using Ouvre = void* (*)(const char*);
    using Ferme = int (*)(void*);
    using Code = unsigned char (*)(void*, unsigned long);
    using Extension = int (*)(void*, int*, int*, int*, int*);
    using Touche = int (*)(void*, unsigned int, int, unsigned long);
    using Pointe = int (*)(void*, int, int, int, unsigned long);
    using Envoie = int (*)(void*);
    Ouvre XOpenDisplay = nullptr;
    Ferme XCloseDisplay = nullptr;
    Code XKeysymToKeycode = nullptr;
    Extension XTestQueryExtension = nullptr;
    Touche XTestFakeKeyEvent = nullptr;
    Touche XTestFakeButtonEvent = nullptr;
    Pointe XTestFakeMotionEvent = nullptr;
    Envoie XFlush = nullptr;
    void* ecran = nullptr;

    // If either library or any symbol is missing, or no display name is set, ecran stays null and
    // every X helper returns false.
    TBibliothequesX() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11 || !xtst) return;
        XOpenDisplay = reinterpret_cast<Ouvre>(dlsym(x11, "XOpenDisplay"));
        XCloseDisplay = reinterpret_cast<Ferme>(dlsym(x11, "XCloseDisplay"));
        XKeysymToKeycode = reinterpret_cast<Code>(dlsym(x11, "XKeysymToKeycode"));
        XFlush = reinterpret_cast<Envoie>(dlsym(x11, "XFlush"));
        XTestQueryExtension = reinterpret_cast<Extension>(dlsym(xtst, "XTestQueryExtension"));
        XTestFakeKeyEvent = reinterpret_cast<Touche>(dlsym(xtst, "XTestFakeKeyEvent"));
        XTestFakeButtonEvent = reinterpret_cast<Touche>(dlsym(xtst, "XTestFakeButtonEvent"));
        XTestFakeMotionEvent = reinterpret_cast<Pointe>(dlsym(xtst, "XTestFakeMotionEvent"));
        if (!XOpenDisplay || !XCloseDisplay || !XKeysymToKeycode || !XFlush || !XTestQueryExtension ||
            !XTestFakeKeyEvent || !XTestFakeButtonEvent || !XTestFakeMotionEvent || Ecran().empty())
            return;
        ecran = XOpenDisplay(Ecran().c_str());
        int a = 0, b = 0, c = 0, d = 0;
        // XTestQueryExtension returns zero when the server lacks XTEST, so ecran is kept only when
        // fake events can work.
        if (ecran && !XTestQueryExtension(ecran, &a, &b, &c, &d)) {
            XCloseDisplay(ecran);
            ecran = nullptr;
        }
    }
};

}  // namespace

// The object is built on the first call only and its constructor reads Ecran(), so the first call
// must come after DemarreServeur; otherwise the helpers stay off for the whole run.
TBibliothequesX& BibliothequesX() {
    static TBibliothequesX x;
    return x;
}

bool ClavierX() { return BibliothequesX().ecran != nullptr; }

bool FrappeX(unsigned long symbole) {
    TBibliothequesX& x = BibliothequesX();
    if (!x.ecran) return false;
    const unsigned char code = x.XKeysymToKeycode(x.ecran, symbole);
    // A keysym with no keycode in the server's current keymap cannot be typed.
    if (code == 0) return false;
    x.XTestFakeKeyEvent(x.ecran, code, 1, 0);
    x.XTestFakeKeyEvent(x.ecran, code, 0, 0);
    x.XFlush(x.ecran);
    return true;
}

bool CliqueX(const QPoint& p) {
    TBibliothequesX& x = BibliothequesX();
    if (!x.ecran) return false;
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const qreal ratio = ecran ? ecran->devicePixelRatio() : 1.0;
    // Qt coordinates are scaled to device pixels: (10,20) at ratio 2 becomes (20,40).
    x.XTestFakeMotionEvent(x.ecran, 0, qRound(p.x() * ratio), qRound(p.y() * ratio), 0);
    x.XTestFakeButtonEvent(x.ecran, 1, 1, 0);
    x.XTestFakeButtonEvent(x.ecran, 1, 0, 0);
    x.XFlush(x.ecran);
    return true;
}

bool GlisseX(const QPoint& depart, const QPoint& arrivee) {
    TBibliothequesX& x = BibliothequesX();
    if (!x.ecran) return false;
    // The server counts in device pixels.
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const qreal ratio = ecran ? ecran->devicePixelRatio() : 1.0;
    auto va = [&](const QPoint& p) {
        x.XTestFakeMotionEvent(x.ecran, 0, qRound(p.x() * ratio), qRound(p.y() * ratio), 0);
        x.XFlush(x.ecran);
        QTest::qWait(20);
    };
    va(depart);
    x.XTestFakeButtonEvent(x.ecran, 1, 1, 0);
    x.XFlush(x.ecran);
    QTest::qWait(50);
    // In steps, as a hand moves: a window manager starts a move once the
    // pointer has gone a few pixels with the button held.
    const int pas = 20;
    // Multiplying before dividing keeps the steps even: from (0,0) to (100,0), step 1 is (5,0) and
    // step 20 lands exactly on arrivee.
    for (int i = 1; i <= pas; ++i) va(depart + (arrivee - depart) * i / pas);
    QTest::qWait(50);
    x.XTestFakeButtonEvent(x.ecran, 1, 0, 0);
    x.XFlush(x.ecran);
    QTest::qWait(50);
    return true;
}

const std::string& EcranX() { return Ecran(); }

pid_t DemarreOpenbox(const std::filesystem::path& dossier) {
    const std::string openbox = Programme("openbox");
    if (openbox.empty()) return -1;
    const std::string pret = (dossier / "openbox-ready").string();
    // --startup runs touch on the file once openbox is up, so the file appearing signals that it
    // is ready.
    const pid_t pid = Lance({openbox, "--sm-disable", "--startup", Programme("touch") + " " + pret});
    // Polls up to 200 times at 50 ms, about 10 s, while Qt keeps processing events.
    for (int i = 0; i < 200 && !std::filesystem::exists(pret); ++i) QTest::qWait(50);
    if (std::filesystem::exists(pret)) return pid;
    Arrete(pid);
    return -1;
}

void Arrete(pid_t pid) {
    // Ignores -1 from a failed start; waitpid then reaps the child after it is signalled.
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
        // QApplication is built after the environment is set, so xcb connects to the private
        // server; the block destroys it before the server is stopped.
        QApplication app(argc, argv);
        code = RUN_ALL_TESTS();
    }
    Arrete(serveur);
    return code;
}

}  // namespace trev::test
