// The console report of a benchmark program: the usual table (in colour
// only on a terminal, so that redirected output stays plain text), then
// each measure X beside its baseline X_Brut with their ratio, taken from the
// median of the repetitions when there are several.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace trev::bench {

class Rapport : public benchmark::ConsoleReporter {
public:
    Rapport() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            unites_[name] = benchmark::GetTimeUnitString(r.time_unit);
            if (r.run_type == Run::RT_Iteration)
                essais_[name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                medianes_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> temps = medianes_;
        for (auto& [name, v] : essais_) {
            std::sort(v.begin(), v.end());
            temps.try_emplace(name, v[v.size() / 2]);
        }
        bool entete = false;  // no table when no measure ran beside its baseline
        for (const auto& [name, t] : temps) {
            const auto it = temps.find(name + "_Brut");
            if (it == temps.end()) continue;
            if (!entete) std::printf("\n%-36s %12s %12s %8s\n", "measure", "program", "baseline", "ratio");
            entete = true;
            const char* unite = unites_[name].c_str();
            const char* uniteBrut = unites_[it->first].c_str();
            std::printf("%-36s %9.3f %-2s %9.3f %-2s %8.2f\n", name.c_str(), t, unite, it->second, uniteBrut,
                        t * Echelle(unite) / (it->second * Echelle(uniteBrut)));
        }
        Complete(temps);
    }

protected:
    // Further lines after the ratios, given every measure in its own unit.
    virtual void Complete(const std::map<std::string, double>& /*temps*/) {}

private:
    static double Echelle(const char* unite) {
        const std::string u = unite;
        return u == "s" ? 1e9 : u == "ms" ? 1e6 : u == "us" ? 1e3 : 1;
    }

    std::map<std::string, std::string> unites_;
    std::map<std::string, std::vector<double>> essais_;
    std::map<std::string, double> medianes_;
};

// Whether the program is only asked for its benchmarks' names
// (--benchmark_list_tests): what the measures need is then not made.
inline bool ListeSeulement(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--benchmark_list_tests" || a == "--benchmark_list_tests=true" || a == "--benchmark_list_tests=1")
            return true;
    }
    return false;
}

// A benchmark program's run: its options read, then every measure asked
// for, reported as above. 1 for an option it does not know.
inline int Execute(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}

}  // namespace trev::bench
