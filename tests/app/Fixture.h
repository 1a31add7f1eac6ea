// Small databases for the main window's tests.
#pragma once

#include <filesystem>

namespace trev::test {

// Two manufacturers, Alpha (moulded-case and open breakers, switches, a
// selectivity and a coordination table) and Beta (one breaker and its
// selectivity table).
void EcritBaseTest(const std::filesystem::path& dir);

// A manufacturer whose catalogue offers its motor catalogue downstream:
// Delta ("Delta 2024 ", DEL125.dug: a 160 A breaker, then two of 250 A),
// its motor catalogue "Delta Moteurs 2024  " (tl125.dmt: one breaker of
// 10 A, then three of 25 A), the switches that catalogue lists in
// coordination (tl125.itr: one of 40 A, then two of 63 A), and the tables
// at 400 V of the four kinds, each holding the pair of the first upstream
// breaker with the first motor breaker (in coordination: the first switch
// of 63 A) and the pair of the last with the last.
void EcritBaseMoteurs(const std::filesystem::path& dir);

}  // namespace trev::test
