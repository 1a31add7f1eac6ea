// A small database for the main window's tests: two manufacturers, Alpha
// (moulded-case and open breakers, switches, a selectivity and a
// coordination table) and Beta (one breaker and its selectivity table).
#pragma once

#include <filesystem>

namespace trev::test {

void EcritBaseTest(const std::filesystem::path& dir);

}  // namespace trev::test
