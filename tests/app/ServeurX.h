// Tests on a real X server of their own (Xvfb), with or without the window
// manager openbox: what only shows under a window manager (placement by
// frame, activation of windows). Neither is used when it is not installed:
// the tests then skip. The display the tests may have been started from is
// never used.
#pragma once

#include <sys/types.h>

#include <QPoint>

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

// X key symbols of the keys the tests press.
inline constexpr unsigned long kToucheBas = 0xff54;
inline constexpr unsigned long kToucheHaut = 0xff52;

// Keys can be pressed through the server (FrappeX).
bool ClavierX();

// Presses and releases the key of the X key symbol `symbole` through the
// server, as a keyboard does: the server sends it to the window that has
// the keyboard focus, in order with the window manager's events. False
// when the X libraries or the server's test extension are missing.
bool FrappeX(unsigned long symbole);

// Clicks the first mouse button through the server at `p` (Qt's screen
// coordinates): the pointer goes there, the button is pressed and
// released, and nothing waits, so that a click may be made from inside a
// modal loop that the press itself starts (a menu dropped on the press);
// false as FrappeX.
bool CliqueX(const QPoint& p);

// Drags with the first mouse button through the server from `depart` to
// `arrivee` (Qt's screen coordinates) in steps, as a hand does; false as
// FrappeX.
bool GlisseX(const QPoint& depart, const QPoint& arrivee);

// The main of a test program: starts the X server, runs the tests under
// the xcb platform with an application object, then stops the server.
int MainServeurX(int argc, char** argv);

}  // namespace trev::test
