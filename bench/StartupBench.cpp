// Start-up on the largest database, and the same for a Qt hello-world
// window built the same way.
//
// BM_PremierVerdict: in this process, the main window is created and shown
// (its first show restores the stored settings, scans the database
// directory, fills both sides, loads the pair table and computes the
// verdict); the clock stops when the verdict is in the memo.
// BM_Demarrage: a start as the user sees it, from the process start to the
// painted window: this program starts again as a new process that does what
// the program's main does (language, start-up parameters, the application,
// the main window and the about box), shows the window, lets it paint and
// ends. BM_Demarrage_Brut: the same start for a window that shows one label.
// The files are in the system's cache after the first iteration, as they
// are for a user who starts the program again.
//
// The window is shown offscreen unless QT_QPA_PLATFORM says otherwise (run
// under xvfb-run with QT_QPA_PLATFORM=xcb to start the window a user sees).
//
// Run: StartupBench [--base=DIR | --taille=N] [google benchmark options]
//   --base=DIR: the database in DIR (the demo database, say) instead of
//   the largest one; --taille=N: the largest database with N times its
//   records in every catalogue and pair table (to see how a start grows
//   with the data). StartupBench --taille=N --ecrit=DIR writes that
//   database into DIR and ends, for --base to take again.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Demarrage.h"
#include "app/Programme.h"
#include "app/UTrevalonder.h"
#include "bench/Rapport.h"
#include "bench/support/Dossier.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/RuntimeDir.h"
#include "tools/Writer.h"

extern char** environ;

namespace {

using namespace trev;
using bench::Dossier;

// The largest database and the settings of a user who left the program on
// selectivity 400 V with the first catalogue and its first references
// chosen; written once, removed at exit.
std::string baseDonnee;  // --base
int taille = 1;          // --taille
std::string ecrit;       // --ecrit

writer::TTaillesBase Tailles() {
    writer::TTaillesBase t;
    t.Disjoncteurs *= taille;
    t.Interrupteurs *= taille;
    t.Lignes *= taille;
    return t;
}

class Installation {
public:
    static Installation& Get() {
        static Installation installation;
        return installation;
    }
    const Dossier& Registre() const { return registre_; }

private:
    Installation() {
        std::string dir = baseDonnee;
        if (dir.empty()) {
            writer::EcritGrandeBase(base_.Dir(), Tailles());
            dir = base_.Dir();
        } else if (dir.back() != '/') {
            dir += '/';
        }
        SetRegistryDir(registre_.Dir());
        TRegistry reg(HKEY_CURRENT_USER);
        reg.OpenKey("Software\\Vorn\\Trevalonder7", true);
        reg.WriteString("DataBase", dir);
        reg.WriteInteger("SelectedFunction", 12);
        reg.WriteInteger("CmbxRefAmont_ItemIndex", 0);
        reg.WriteInteger("CmbxRefAval_ItemIndex", 0);
        reg.CloseKey();
        SetRegistryDir("");
    }

    Dossier base_{"trev-startup-db-"}, registre_{"trev-startup-reg-"};
};

void BM_PremierVerdict(benchmark::State& state) {
    SetRegistryDir(Installation::Get().Registre().Dir());
    RacineRegistre() = TRacine::CurrentUser;
    for (auto _ : state) {
        TParametresDemarrage params;
        TForm1 form(params, 96);
        form.show();
        if (form.Model().MmResultat.Lines.empty()) state.SkipWithError("no verdict after the first show");
        benchmark::DoNotOptimize(form.Model().MmResultat.Lines);
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
    SetRegistryDir("");
}
BENCHMARK(BM_PremierVerdict)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- A whole start, in a process of its own ----------------------------------

constexpr const char* kMode = "--fenetre=";

// Starts this program again in the given mode and waits for its end; true
// when it ended with code 0.
bool Lance(const std::string& mode) {
    static const std::string programme = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string nom = programme, arg = kMode + mode;
    char* argv[] = {nom.data(), arg.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, programme.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Demarrage(benchmark::State& state, const std::string& mode) {
    setenv("TREVALONDER_REGISTRY_DIR", Installation::Get().Registre().Dir().c_str(), 1);
    for (auto _ : state)
        if (!Lance(mode)) {
            state.SkipWithError(("the start failed: " + mode).c_str());
            break;
        }
    unsetenv("TREVALONDER_REGISTRY_DIR");
}
void BM_Demarrage(benchmark::State& s) { Demarrage(s, "trevalonder7"); }
void BM_Demarrage_Brut(benchmark::State& s) { Demarrage(s, "bonjour"); }
BENCHMARK(BM_Demarrage)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Demarrage_Brut)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Ends the process once the window shown has been painted (its children
// and the copy to the screen follow in the same pass), without closing the
// window: what comes after is not measured, and the stored settings stay as
// they are. A window that is not painted within 10 s fails the start.
[[noreturn]] void FinApresAffichage(QApplication& app, QWidget& fenetre, int code) {
    struct FinApresPeinture : QObject {
        int code;
        explicit FinApresPeinture(int c) : code(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                QMetaObject::invokeMethod(qApp, [c = code] { std::_Exit(c); }, Qt::QueuedConnection);
            return false;
        }
    } fin(code);
    fenetre.installEventFilter(&fin);
    QTimer::singleShot(10000, [] { std::_Exit(2); });
    app.exec();
    std::_Exit(2);
}

// The started process: the main window on the largest database as the
// program's main makes it, or the hello-world window.
[[noreturn]] void Fenetre(const std::string& mode, int argc, char** argv) {
    if (mode == "bonjour") {
        QApplication app(argc, argv);
        QLabel bonjour(QStringLiteral("Bonjour"));
        bonjour.show();
        FinApresAffichage(app, bonjour, 0);
    }
    DemarreProgramme({});
    QApplication app(argc, argv);
    AvecFenetresProgramme([&app](TForm1& form) -> int {
        form.show();
        FinApresAffichage(app, form, form.Model().MmResultat.Lines.empty() ? 1 : 0);
    });
    std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeDir();
    const std::size_t mode = std::strlen(kMode);
    if (argc == 2 && std::strncmp(argv[1], kMode, mode) == 0) Fenetre(argv[1] + mode, 1, argv);
    // This program's own options, taken out before the benchmark's.
    int reste = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--base=", 0) == 0)
            baseDonnee = a.substr(7);
        else if (a.rfind("--taille=", 0) == 0)
            taille = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--ecrit=", 0) == 0)
            ecrit = a.substr(8);
        else
            argv[reste++] = argv[i];
    }
    argc = reste;
    argv[argc] = nullptr;
    if (!ecrit.empty()) {
        std::filesystem::create_directories(ecrit);
        writer::EcritGrandeBase(ecrit, Tailles());
        return 0;
    }
    QApplication app(argc, argv);
    const bool liste = bench::ListeSeulement(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!liste) Installation::Get();  // written before any measure
    bench::Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
