// Inside a library window: its sheet and its plumbing (procedure, owner,
// life while its messages are handled), and the helpers with which the
// library notifies the owner and runs the user's edit. Internal to the
// library. Standard library only.
#pragma once

#include <cstdint>
#include <optional>

#include "gridlib/Sheet.h"
#include "gridlib/Spread.h"

namespace gridlib {

// What the visible view of a window (gridlib/SpreadView.h) does for the
// library: the default handling of the messages that paint, and the word
// that the grid changed.
class ViewSink {
public:
    // The grid changed (a setting, a cell, the user's input): paint again
    // when the redraw switch allows.
    virtual void Changed() = 0;
    // The redraw switch came back on: paint again when the grid changed, or
    // a paint was left out, while it was off.
    virtual void RedrawOn() = 0;
    // The library's painting of the update rectangle on the drawing context
    // (WM_PAINT), and of the background (WM_ERASEBKGND); false when the
    // context is not the view's.
    virtual bool Paint(WPARAM dc, const SS_PAINT& paint) = 0;
    virtual bool Erase(WPARAM dc) = 0;
    // The window is being destroyed: the view lets go of it.
    virtual void Detached() = 0;

protected:
    ~ViewSink() = default;
};

// The user's drag of a column's or a row's edge.
struct ResizeDrag {
    enum Kind { None, Col, Row } kind = None;
    std::int32_t index = 0;      // the column or row
    std::int32_t origin = 0;     // where the button went down (x or y)
    std::int32_t startSize = 0;  // its size then, in pixels
    bool changed = false;
};

struct SSWindow {
    std::uint64_t id = 0;
    std::uint32_t style = 0;
    Sheet sheet;
    WindowProc proc;
    HWND owner = nullptr;
    int holds = 0;       // handlings of its messages in progress
    bool dying = false;  // destroyed while held: freed when the last hold ends
    std::int32_t anchorCol = 0, anchorRow = 0;  // where the user's block selection started
    bool mouseSelecting = false;
    ResizeDrag resize;
    std::int32_t wheelRest = 0;  // wheel turns not yet worth a line
    std::int32_t wheelRestCols = 0;  // sideways: not yet worth a column
    // The thumb's full position while the view sends a scroll message (the
    // message itself carries 16 bits): [0] horizontal, [1] vertical.
    std::optional<std::int32_t> thumb[2];
    ViewSink* view = nullptr;
};

namespace detail {

// The window behind a handle (also while it is dying), or nullptr.
SSWindow* Find(HWND hwnd);

// Keeps a window allocated while the library works on it: a window
// destroyed meanwhile is freed when the last hold goes. Alive() tells
// whether it is still a live window.
class Hold {
public:
    explicit Hold(SSWindow* w);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    bool Alive() const { return !w_->dying; }

private:
    SSWindow* w_;
};

// Sends a notification with its record to the window's owner (the window
// itself when it has none); false when the window died meanwhile.
bool Notify(SSWindow* w, UINT msg, const void* record);
bool NotifyValue(SSWindow* w, UINT msg, LPARAM value);
bool NotifyCommand(SSWindow* w, std::uint16_t code);

// The grid changed: the view (if any) paints again.
void Changed(SSWindow* w);

// Which edge the user may drag at a client pixel: a column's right edge in
// the column-header row, a row's bottom edge in the row-header column, as
// the window's style and SSSetUserResize allow; `index` is its column or row.
ResizeDrag::Kind ResizeEdgeAt(const SSWindow* w, std::int32_t x, std::int32_t y, std::int32_t& index);

// Whether a drop-down or date cell shows its button (the button draw mode), and the
// button's left edge in the cell's rectangle.
bool ShowsButton(const SSWindow* w, std::int32_t col, std::int32_t row);
std::int32_t ButtonLeft(const RECT& cell);

// Whether the user may edit the cell (a data cell of a type with a text, not
// read-only, not locked while SSB_PROTECT is on).
bool CanEdit(const SSWindow* w, std::int32_t col, std::int32_t row);
// Starts the user's edit of the active cell: SSM_BEFOREEDITMODE (which may
// cancel), then SSM_EDITMODEON. `keepText` starts from the cell's text,
// else from the empty text. False when no edit runs afterwards.
bool StartEdit(SSWindow* w, std::uint16_t action, bool keepText);
// Ends the edit: an open list closes (SSM_COMBOCLOSEUP); the edited text
// goes into the cell through its rules (SSM_DATACHANGE when that changed the
// cell, WM_COMMAND SSN_INVALIDDATA when the cell refused it), or is dropped
// when `keep` is false; then SSM_EDITMODEOFF. False when the window died
// meanwhile.
bool EndEdit(SSWindow* w, bool keep);
// Closes the open list of the edited drop-down cell: SSM_COMBOCLOSEUP.
bool CloseList(SSWindow* w, bool picked);

// The user's input messages (gridlib/UserActions.h), run by SpreadSheetProc.
LRESULT Input(SSWindow* w, UINT msg, WPARAM wParam, LPARAM lParam);
// A click on an item of the open list; false when none is open.
bool PickItem(SSWindow* w, std::int32_t index);
// The open calendar: marks the date {day, month, year} when given, then
// closes it when asked (picking the marked date or not); false when none is
// open.
bool CalendarDate(SSWindow* w, const std::int32_t* date, bool close, bool pick);

}  // namespace detail
}  // namespace gridlib
