// A temporary directory for one test, removed with its contents at the end.
#pragma once

#include <filesystem>
#include <string>

namespace trev::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The directory as text, ending with '/'.
    std::string Dir() const { return path_.string() + "/"; }
    // Writes a file of the given bytes (relative name) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace trev::test
