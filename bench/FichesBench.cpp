// The data sheets on the largest database: from the click on a sheet button
// to the sheet shown and painted with its "Fiche" page filled, offscreen,
// in the two-sheet mode (the sheets are modeless).
//
// BM_FicheNouvelle_*: the side's sheet does not exist: it is created, its
// record written into its grid and its page filled. BM_FicheReprise_*: the
// sheet of the same device exists, closed: it is shown again as it was.
// BM_CopieEnregistrement: the plain copy of a breaker record and its
// catalogue header, the floor under every sheet.
//
// Run: FichesBench [google benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/Demarrage.h"
#include "app/UTrevalonder.h"
#include "bench/Rapport.h"
#include "bench/support/Dossier.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/RuntimeDir.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tools/Writer.h"

namespace {

using namespace trev;
using bench::Dossier;

// Waits until the window has been painted.
void AttendPeinture(QWidget& fenetre) {
    struct Peinture : QObject {
        bool faite = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) faite = true;
            return false;
        }
    } peinture;
    fenetre.installEventFilter(&peinture);
    fenetre.update();
    while (!peinture.faite) QApplication::processEvents();
    fenetre.removeEventFilter(&peinture);
}

// The main window on the largest database, with the first catalogue and
// its first references chosen and two sheets allowed.
class Banc {
public:
    Banc() {
        writer::EcritGrandeBase(base_.Dir());
        SetRegistryDir(registre_.Dir());
        RacineRegistre() = TRacine::CurrentUser;
        TRegistry reg(HKEY_CURRENT_USER);
        reg.OpenKey(kCleProgramme, true);
        reg.WriteString("DataBase", base_.Dir());
        reg.WriteInteger("SelectedFunction", 12);
        reg.WriteInteger("CmbxRefAmont_ItemIndex", 0);
        reg.WriteInteger("CmbxRefAval_ItemIndex", 0);
        reg.WriteBool("FicheModale", false);
        reg.CloseKey();
        ChargePolicesConception();
        fenetre_ = std::make_unique<TForm1>(params_, 96);
        fenetre_->show();
        QApplication::processEvents();
    }
    ~Banc() {
        fenetre_.reset();
        SetRegistryDir("");
    }
    TForm1& Fenetre() { return *fenetre_; }

private:
    Dossier base_{"trev-fiches-db-"}, registre_{"trev-fiches-reg-"};
    TParametresDemarrage params_;
    std::unique_ptr<TForm1> fenetre_;
};

Banc* banc = nullptr;

template <class F>
void Fiche(benchmark::State& state, bool interrupteur, bool nouvelle, F*& variable) {
    TForm1& f = banc->Fenetre();
    f.Model().CodeFonction = interrupteur ? 102 : 12;
    f.Model().PlaceSpinner();
    f.Reflete();
    QWidget* bouton = interrupteur ? static_cast<QWidget*>(f.JvSpeedButton1) : f.JvSpeedButton2;
    QTest::mouseClick(bouton, Qt::LeftButton);
    for (auto _ : state) {
        state.PauseTiming();
        if (nouvelle)
            delete variable;
        else if (variable)
            variable->hide();
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(bouton, Qt::LeftButton);
        if (!variable || !variable->isVisible()) {
            state.SkipWithError("no sheet shown");
            break;
        }
        AttendPeinture(*variable);
    }
    delete variable;
}

void BM_FicheNouvelle_Disjoncteur(benchmark::State& s) { Fiche(s, false, true, FDisjoncteurAmont); }
void BM_FicheReprise_Disjoncteur(benchmark::State& s) { Fiche(s, false, false, FDisjoncteurAmont); }
void BM_FicheNouvelle_Interrupteur(benchmark::State& s) { Fiche(s, true, true, FInterrupteur); }
void BM_FicheReprise_Interrupteur(benchmark::State& s) { Fiche(s, true, false, FInterrupteur); }
BENCHMARK(BM_FicheNouvelle_Disjoncteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Disjoncteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheNouvelle_Interrupteur)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FicheReprise_Interrupteur)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CopieEnregistrement(benchmark::State& state) {
    const TForm1& f = banc->Fenetre();
    TDisjoncteurRec appareil;
    TEnteteFichier entete;
    for (auto _ : state) {
        std::memcpy(&appareil, &f.Model().DisjAmont, sizeof appareil);
        std::memcpy(&entete, &f.Model().EnteteAmont, sizeof entete);
        benchmark::DoNotOptimize(appareil);
        benchmark::DoNotOptimize(entete);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopieEnregistrement)->Unit(benchmark::kNanosecond);

// Each sheet's time beside the floor of the plain record copy.
class RapportFiches : public bench::Rapport {
protected:
    void Complete(const std::map<std::string, double>& temps) override {
        const auto copie = temps.find("BM_CopieEnregistrement");
        if (copie == temps.end()) return;
        std::printf("\n%-36s %12s %12s\n", "measure", "program", "record copy");
        for (const auto& [nom, t] : temps)
            if (nom.rfind("BM_Fiche", 0) == 0) std::printf("%-36s %9.3f ms %9.1f ns\n", nom.c_str(), t, copie->second);
    }
};

// The offscreen platform cannot raise a window, and says so at every
// reused sheet: that line is dropped, the other messages kept.
QtMessageHandler messagesQt = nullptr;
void FiltreMessages(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support raise()"))) return;
    messagesQt(type, contexte, message);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    messagesQt = qInstallMessageHandler(FiltreMessages);
    EnsureRuntimeDir();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Banc b;  // written and shown before any measure
    banc = &b;
    RapportFiches rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    banc = nullptr;
    return 0;
}
