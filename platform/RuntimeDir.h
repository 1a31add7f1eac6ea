// The session's runtime directory (XDG_RUNTIME_DIR). A desktop session
// provides it; a bare X server or a remote shell may not, and Qt then warns
// at every start that it is missing before it makes one of its own.
#pragma once

#include <string>

namespace trev {

// When XDG_RUNTIME_DIR is not set, makes the user's private runtime
// directory runtime-<user id> in the temporary folder ($TMPDIR, else /tmp)
// and sets XDG_RUNTIME_DIR to it, before Qt starts. A directory of that name
// that is not the user's own with mode 0700 (or a link, or a file) is not
// used: the variable then stays unset. Returns the runtime directory in
// force, empty when none.
std::string EnsureRuntimeDir();

}  // namespace trev
