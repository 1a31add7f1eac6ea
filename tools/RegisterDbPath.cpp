/*
 * Turns a directory argument into the text trev_register_db stores: absolute and normalized when
 * possible, ending in '/', and refused when a round trip through the hive's escaping changes it.
 */
#include "tools/RegisterDbPath.h"

#include <filesystem>
#include <system_error>

#include "platform/HiveFile.h"

namespace trev {

std::optional<std::string> RegisteredPath(std::string_view argument, std::string& why) {
    why.clear();
    if (argument.empty()) {
        why = "the database directory is empty";
        return std::nullopt;
    }
    std::string path(argument);
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // When absolute() fails, the argument is kept as given.
    if (!ec) path = absolute.lexically_normal().string();
    if (path.empty() || path.back() != '/') path += '/';
    if (UnescapeHiveValue(EscapeHiveValue(path)) != path) {
        why = "the path is not UTF-8 text and cannot be recorded as it stands";
        return std::nullopt;
    }
    return path;
}

}  // namespace trev
