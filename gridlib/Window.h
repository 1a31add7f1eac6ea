// Inside a library window: its sheet and its plumbing (procedure, owner,
// life while its messages are handled), and the helpers with which the
// library notifies the owner and runs the user's edit. Internal to the
// library. Standard library only.
#pragma once

#include <cstdint>

#include "gridlib/Sheet.h"
#include "gridlib/Spread.h"

namespace gridlib {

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

}  // namespace detail
}  // namespace gridlib
