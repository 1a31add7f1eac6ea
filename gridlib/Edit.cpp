// The user's edit of the active cell: how it starts and how it ends, with
// the notifications of each step.
#include <string>

#include "gridlib/Window.h"

namespace gridlib::detail {

// False outside data cells, for locked cells while protection is on, for the types listed here and
// for read-only edit cells; every other type code, unknown ones included, can be edited.
bool CanEdit(const SSWindow* w, std::int32_t col, std::int32_t row) {
    const Sheet& s = w->sheet;
    if (!s.IsDataCell(col, row)) return false;
    if (s.opt.bools[SSB_PROTECT] && s.Lock(col, row)) return false;
    const SS_CELLTYPE& ct = s.TypeOf(col, row);
    switch (ct.Bytes[0]) {
        case SS_TYPE_STATICTEXT:
        case SS_TYPE_BUTTON:
        case SS_TYPE_PICTURE:
        case 10:
        case SS_TYPE_OWNERDRAW:
            return false;
        case SS_TYPE_EDIT:
            return (SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE) & SS_EDIT_READONLY) == 0;
        default:
            return true;
    }
}

bool StartEdit(SSWindow* w, std::uint16_t action, bool keepText) {
    Sheet& s = w->sheet;
    // An edit already under way counts as started, and no notification is sent for it.
    if (s.edit.active) return true;
    const std::int32_t col = s.activeCol, row = s.activeRow;
    if (!CanEdit(w, col, row)) return false;
    SS_BEFOREEDITMODE before{col, row, action, 0, 0};
    if (!Notify(w, SSM_BEFOREEDITMODE, &before) || before.fCancel != 0) return false;
    // The before-edit handler may itself have started an edit or moved the active cell; then no
    // edit is started here, and the result tells only whether one is on.
    if (s.edit.active || s.activeCol != col || s.activeRow != row) return s.edit.active;
    EditSession& e = s.edit;
    e.active = true;
    e.col = col;
    e.row = row;
    e.original = std::string(s.Text(col, row));
    // Without keepText the edit starts from an empty text, so the first typed character replaces
    // the cell's value.
    e.text = keepText ? e.original : std::string();
    e.caret = e.text.size();
    e.replace = keepText && s.opt.bools[SSB_EDITMODEREPLACE] != 0;
    e.dropped = false;
    e.highlight = -1;
    e.search.clear();
    e.calendar = false;
    SS_CELLCOORD cell{col, row};
    // The edit-mode-on handler may end the edit again, which also makes the start fail.
    if (!Notify(w, SSM_EDITMODEON, &cell) || !s.edit.active) return false;
    // The handler may have given the cell another form of its value (a
    // number cell other decimals): the edit starts from the cell as it is.
    if (s.Text(col, row) != e.original) {
        e.original = std::string(s.Text(col, row));
        if (keepText) e.text = e.original, e.caret = e.text.size();
    }
    return true;
}

bool CloseList(SSWindow* w, bool picked) {
    EditSession& e = w->sheet.edit;
    e.dropped = false;
    SS_COMBOCLOSEUP up{e.col, e.row, static_cast<std::int16_t>(picked ? 1 : 0)};
    return Notify(w, SSM_COMBOCLOSEUP, &up);
}

bool EndEdit(SSWindow* w, bool keep) {
    Sheet& s = w->sheet;
    if (!s.edit.active) return true;
    // An open drop-down list is closed first, as not picked; its handler may end the edit itself,
    // which the next line checks.
    if (s.edit.dropped && !CloseList(w, false)) return false;
    if (!s.edit.active) return true;
    // The session is copied and marked inactive before SetData and the notifications, so a handler
    // that calls EndEdit again returns at once.
    EditSession e = s.edit;
    s.edit.active = false;
    bool changed = false;
    if (keep && e.text != e.original) {
        if (s.SetData(e.col, e.row, e.text)) {
            // Compares the stored text, not the typed one: a two-decimal float cell holding "1.50"
            // and given "1.5" stores "1.50" again, so nothing changed.
            changed = s.Text(e.col, e.row) != e.original;
        } else if (!NotifyCommand(w, SSN_INVALIDDATA)) {
            return false;
        }
    }
    if (changed) {
        s.opt.bools[SSB_CHANGEMADE] = SS_TRUE;
        SS_CELLCOORD cell{e.col, e.row};
        if (!Notify(w, SSM_DATACHANGE, &cell)) return false;
    }
    // ChangeMade is -1 only when a data-change notification was sent just before.
    SS_EDITMODEOFF off{e.col, e.row, changed ? -1 : 0};
    return Notify(w, SSM_EDITMODEOFF, &off);
}

}  // namespace gridlib::detail
