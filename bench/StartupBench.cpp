// Time from start to the first verdict on the largest database: the main
// window is created and shown (its first show restores the stored settings,
// scans the database directory, fills both sides, loads the pair table and
// computes the verdict), and the clock stops when the verdict is in the
// memo. The files are in the system's cache after the first iteration, as
// they are for a user who starts the program again.
//
// Run: StartupBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <random>
#include <string>

#include "app/Demarrage.h"
#include "app/UTrevalonder.h"
#include "platform/Registry.h"
#include "tools/Writer.h"

namespace {

using namespace trev;

class Dossier {
public:
    explicit Dossier(const std::string& prefixe) {
        std::random_device rd;
        do path_ = std::filesystem::temp_directory_path() / (prefixe + std::to_string(rd()));
        while (!std::filesystem::create_directory(path_));
    }
    ~Dossier() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Dir() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// The settings of a user who left the program on selectivity 400 V with
// the first catalogue and its first references chosen.
void EcritReglages(const std::string& base) {
    TRegistry reg(HKEY_CURRENT_USER);
    reg.OpenKey("Software\\Vorn\\Trevalonder7", true);
    reg.WriteString("DataBase", base);
    reg.WriteInteger("SelectedFunction", 12);
    reg.WriteInteger("CmbxRefAmont_ItemIndex", 0);
    reg.WriteInteger("CmbxRefAval_ItemIndex", 0);
    reg.CloseKey();
}

void BM_PremierVerdict(benchmark::State& state) {
    Dossier base("trev-startup-db-"), registre("trev-startup-reg-");
    writer::EcritGrandeBase(base.Dir());
    SetRegistryDir(registre.Dir());
    RacineRegistre() = TRacine::CurrentUser;
    EcritReglages(base.Dir());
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
