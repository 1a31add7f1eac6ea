/*
 * Answers the path set by SetProgramFileName when there is one, else the target of /proc/self/exe,
 * or empty when that link cannot be read.
 */
#include "platform/ProgramFile.h"

#include <filesystem>
#include <system_error>

namespace trev {
namespace {
std::string& Override() {
    static std::string path;
    return path;
}
}  // namespace

std::string ProgramFileName() {
    if (!Override().empty()) return Override();
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void SetProgramFileName(const std::string& path) { Override() = path; }

}  // namespace trev
