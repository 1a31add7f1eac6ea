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
        std::printf("\n%-36s %12s %12s %8s\n", "measure", "program", "baseline", "ratio");
        for (const auto& [name, t] : temps) {
            const auto it = temps.find(name + "_Brut");
            if (it == temps.end()) continue;
            std::printf("%-36s %9.3f ms %9.3f ms %8.2f\n", name.c_str(), t, it->second, t / it->second);
        }
        Complete(temps);
    }

protected:
    // Further lines after the ratios, given every measure in ms.
    virtual void Complete(const std::map<std::string, double>& /*temps*/) {}

private:
    std::map<std::string, std::vector<double>> essais_;
    std::map<std::string, double> medianes_;
};

}  // namespace trev::bench
