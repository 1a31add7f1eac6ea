// The directory that trev_register_db records for its argument (standard
// library and the hive's text only, so that it can be tried without the
// tool).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trev {

// The argument made absolute (against the current directory), without "."
// and ".." parts, with a trailing '/'. None, with the reason in `why`, when
// the argument is empty or the path would not read back from the hive
// byte for byte (its name is not UTF-8: a file name is bytes, a stored
// value is text).
std::optional<std::string> RegisteredPath(std::string_view argument, std::string& why);

}  // namespace trev
