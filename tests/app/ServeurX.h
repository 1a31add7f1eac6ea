// Tests on a real X server of their own (Xvfb), with or without the window
// manager openbox: what only shows under a window manager (placement by
// frame, activation of windows). Neither is used when it is not installed:
// the tests then skip. The display the tests may have been started from is
// never used.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace trev::test {

// The X server's display (":N"), empty when none could be started.
const std::string& EcranX();

// Starts openbox on the server; its process id, or -1 when it is not
// installed or did not get ready. Its ready mark is written in `dossier`.
pid_t DemarreOpenbox(const std::filesystem::path& dossier);

// Ends a program started here and waits for it; nothing for -1.
void Arrete(pid_t pid);

// The main of a test program: starts the X server, runs the tests under
// the xcb platform with an application object, then stops the server.
int MainServeurX(int argc, char** argv);

}  // namespace trev::test
