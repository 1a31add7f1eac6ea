// The grid library as the grid control calls it: the library's functions,
// records and constants (gridlib/Spread.h), the control's cell pair, the
// module start-up that readies the library, and the handles under which the
// control hands its fonts and pictures to the library.
//
// The library keeps a font or a picture only as a number ("never looked
// into"); the control gives it the handle of a copy registered here, so that
// whatever draws the grid can get the font or picture back from the number.
#pragma once

#include <QFont>
#include <QPixmap>
#include <cstdint>

#include "gridlib/Spread.h"

namespace trev {

using gridlib::BOOL;
using gridlib::COLORREF;
using gridlib::HFONT;
using gridlib::HGLOBAL;
using gridlib::HWND;
using gridlib::LPARAM;
using gridlib::LRESULT;
using gridlib::UINT;
using gridlib::WPARAM;

// The library's 71-byte cell-type record.
using TSS_CellType = gridlib::SS_CELLTYPE;

// A cell: column then row, counted from 1; the active cell, block corners.
using CellPair = gridlib::SS_CELLCOORD;
// Both numbers of the active cell of a grid that has none.
inline constexpr std::int32_t NoCell = static_cast<std::int32_t>(0x80000001u);

// Booleans as the control passes them to the library.
inline constexpr BOOL LibTrue = -1;
inline constexpr BOOL LibFalse = 0;
inline constexpr BOOL LibBool(bool b) { return b ? LibTrue : LibFalse; }

// The module start-up: registers the library's window class (a second time
// when the first call answers 0), routes the library's posted messages
// through the Qt event loop and lets the library's view show the fonts and
// pictures of the handles below. Runs once, at the first call; the control's
// constructor calls it, the program may call it earlier.
// The clipboard format (MIME type) of the grids' copied blocks: the 8-bit
// block without its header line, which the grids' own paste reads first.
inline constexpr char BlockClipFormat[] = "application/x-trevalonder7-block";

void InitSpreadLibrary();

// A handle for a font or a picture: equal fonts (pictures) get the same
// handle, which stays valid for the whole run. A null picture has handle 0.
HFONT SpreadFontHandle(const QFont& font);
QFont SpreadFontFromHandle(HFONT handle);
std::uint32_t SpreadPictureHandle(const QPixmap& picture);
QPixmap SpreadPictureFromHandle(std::uint32_t handle);

}  // namespace trev
