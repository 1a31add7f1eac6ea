// What the user's input does in a grid (the library's procedure runs it for
// the input messages), and the helpers that give that input.
#include "gridlib/UserActions.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <functional>
#include <vector>

#include "common/TextCore.h"
#include "gridlib/CellRules.h"
#include "gridlib/Window.h"

namespace gridlib {
namespace detail {
namespace {

// Only the ASCII digits 0 to 9 count, so digits of other scripts fail the numeric character sets
// and the number cells.
bool IsDigit(std::uint32_t c) { return c >= '0' && c <= '9'; }

// ---- Typed characters: code points, kept as UTF-8 ------------------------------------------

std::string Utf8(std::uint32_t cp) { return trev::U32ToUtf8(std::u32string(1, static_cast<char32_t>(cp))); }

// A byte of the form 10xxxxxx continues a UTF-8 character. The caret moves, the deletions and the
// counts skip such bytes so that a character is never split.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Gives the start of the character before byte offset i, and 0 stays 0. For "aé" (61 C3 A9) with i
// = 3 it steps back over A9 and stops at C3, returning 1.
std::size_t PrevChar(const std::string& t, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(t[i])) --i;
    return i;
}
// Gives the offset just past the character at i and never goes past the text's size. A caret
// already at the end stays there when moved right.
std::size_t NextChar(const std::string& t, std::size_t i) {
    if (i >= t.size()) return t.size();
    ++i;
    while (i < t.size() && IsContinuation(t[i])) ++i;
    return i;
}
// The character of a UTF-8 text at `i`, and `i` moved past it; a byte that
// starts no character stands for itself.
std::uint32_t NextCodePoint(std::string_view t, std::size_t& i) {
    // The lead byte gives the length: below 0xC0 one byte (ASCII or a stray continuation byte),
    // 0xE0 and up three, 0xF0 and up four, else two. Its payload mask is 0x3F >> (n - 1), so 0x1F
    // for two bytes. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    const auto lead = static_cast<unsigned char>(t[i]);
    std::size_t n = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::uint32_t cp = n == 1 ? lead : lead & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        // A sequence cut short by the end or by a non-continuation byte falls back to the lead
        // byte alone. `i` then moves by one and the next call starts at the following byte.
        if (i + k >= t.size() || !IsContinuation(t[i + k])) {
            n = 1, cp = lead;
            break;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    }
    i += n;
    return cp;
}

// Counts characters, not bytes, by skipping continuation bytes. The length limits of edit and
// combo cells compare against this count.
std::size_t CharCount(std::string_view t) {
    return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](char c) { return !IsContinuation(c); }));
}

// Letters: ASCII ones and those of the Latin supplements and extensions.
bool IsLetter(std::uint32_t cp) {
    // Besides ASCII, the whole range 0xC0 to 0x24F counts, except the two signs 0xD7 and 0xF7 that
    // sit among the Latin-1 letters.
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
}
// Case of the same letters (Latin-1 pairs 0x20 apart, Latin Extended-A pairs side by side).
bool PairedUpper(std::uint32_t cp) {
    // Marks the upper-case member of each Latin Extended-A pair, whose lower case follows at +1.
    // These are the even code points of 0x100–0x137 and 0x14A–0x177 and the odd ones of
    // 0x139–0x148 and 0x179–0x17E.
    return (cp >= 0x100 && cp <= 0x137 && cp % 2 == 0) || (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) ||
           (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) || (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1);
}
// ASCII and Latin-1 lower case (0xF7 excluded) go down by 0x20. 0xFF maps to 0x178. In Extended-A
// a code point maps to the one before when that one is a paired upper, so 0x101 gives 0x100.
// Everything else, 0xDF included, is returned unchanged.
std::uint32_t Upper(std::uint32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp >= 0x100 && cp <= 0x17E && !PairedUpper(cp) && PairedUpper(cp - 1)) return cp - 1;
    return cp;
}
// Inverse of Upper. 0xC0–0xDE (0xD7 excluded) go up by 0x20, 0x178 maps to 0xFF, and a paired
// upper maps to +1, so 0x139 gives 0x13A.
std::uint32_t Lower(std::uint32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (PairedUpper(cp)) return cp + 1;
    return cp;
}

// The first byte of a cell type record is its type code, compared against the SS_TYPE_ constants
// throughout.
std::uint8_t TypeCode(const Sheet& s, std::int32_t col, std::int32_t row) { return s.TypeOf(col, row).Bytes[0]; }

// A combo box without SS_COMBO_EDITABLE takes its text only from its items. Typing searches them
// and Backspace, Delete, paste and cut leave the text alone.
bool ListOnly(const SS_CELLTYPE& ct) {
    return ct.Bytes[0] == SS_TYPE_COMBOBOX && (SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE) & SS_COMBO_EDITABLE) == 0;
}

// ---- Scrolling and the active cell -------------------------------------------------------

// The notification of a change of the top-left cell since (left, top).
bool NotifyTopLeft(SSWindow* w, std::int32_t left, std::int32_t top) {
    // Sends a single notification chosen by what moved: both axes give SSN_TOPLEFTCHANGE, rows
    // only give SSN_TOPROWCHANGE, columns only give SSN_LEFTCOLCHANGE. No movement sends nothing
    // and returns true.
    const Sheet& s = w->sheet;
    const bool cols = s.leftCol != left, rows = s.topRow != top;
    if (!cols && !rows) return true;
    return NotifyCommand(w, cols && rows ? SSN_TOPLEFTCHANGE : rows ? SSN_TOPROWCHANGE : SSN_LEFTCOLCHANGE);
}

// The flag is cleared before SSN_BLOCKDESELECTED goes out, so a handler already sees no block.
// Without a block nothing is sent.
bool Deselect(SSWindow* w) {
    if (!w->sheet.hasSelection) return true;
    w->sheet.hasSelection = false;
    return NotifyCommand(w, SSN_BLOCKDESELECTED);
}

// Both the window style must allow blocks and the requested kind's bit must be set in
// selBlockOptions.
bool BlockAllowed(const SSWindow* w, std::uint16_t option) {
    return (w->style & SS_OPT_NOSELECTBLOCK) == 0 && (w->sheet.opt.selBlockOptions & option) != 0;
}

// Gives the grid the block the user made (nothing when it is the one
// already selected).
bool SelectBlock(SSWindow* w, SS_CELLCOORD ul, SS_CELLCOORD lr) {
    // The same corners send nothing, so a drag that stays on one cell does not repeat the
    // notifications. Otherwise SSN_BLOCKSELECTED goes out and then SSN_SELCHANGE, the second only
    // if the first returned true. Corners of -1 stand for whole columns, whole rows or the whole
    // grid, as the header clicks pass them.
    Sheet& s = w->sheet;
    if (s.hasSelection && s.selUL.Col == ul.Col && s.selUL.Row == ul.Row && s.selLR.Col == lr.Col &&
        s.selLR.Row == lr.Row)
        return true;
    s.hasSelection = true;
    s.selUL = ul;
    s.selLR = lr;
    return NotifyCommand(w, SSN_BLOCKSELECTED) && NotifyCommand(w, SSN_SELCHANGE);
}

// The block of cells between two corners.
bool SelectCells(SSWindow* w, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    // Normalises the corners so UL is the smaller of each axis: (5,2) with (3,7) becomes
    // (3,2)-(5,7). When blocks are not allowed nothing is selected and true is returned.
    if (!BlockAllowed(w, SS_SELBLOCK_BLOCKS)) return true;
    return SelectBlock(w, {std::min(col, col2), std::min(row, row2)}, {std::max(col, col2), std::max(row, row2)});
}

// The user's move of the active cell (see gridlib/UserActions.h).
bool MoveTo(SSWindow* w, std::int32_t col, std::int32_t row) {
    // The upper bound is at least 1 so the clamp's range is never reversed. Pressing Left in
    // column 1 clamps back to column 1, and the equality test below makes it a no-op.
    Sheet& s = w->sheet;
    col = std::clamp(col, 1, std::max(s.MaxCols(), 1));
    row = std::clamp(row, 1, std::max(s.MaxRows(), 1));
    if (!s.IsDataCell(col, row) || (col == s.activeCol && row == s.activeRow)) return true;
    // An open edit is saved before leaving its cell. If saving fails the active cell stays.
    if (s.edit.active && !EndEdit(w, true)) return false;
    // Snapshot of the move counter. If an SSM_LEAVECELL handler moves the active cell itself the
    // counter changes, and this move then gives way to that one.
    const std::uint64_t moves = s.activeMoves;
    SS_LEAVECELL leave{s.activeCol, s.activeRow, col, row};
    if (!Notify(w, SSM_LEAVECELL, &leave)) return false;
    if (s.activeMoves != moves || !s.IsDataCell(col, row)) return true;  // a handler kept (or put) it elsewhere
    s.activeCol = col;
    s.activeRow = row;
    // The old top-left is kept so that NotifyTopLeft can report whatever ScrollIntoView changed.
    const std::int32_t left = s.leftCol, top = s.topRow;
    s.ScrollIntoView(col, row);
    if (!NotifyTopLeft(w, left, top)) return false;
    // In permanent edit mode every cell the user lands on opens its edit at once.
    if (s.opt.bools[SSB_EDITMODEPERMANENT]) StartEdit(w, SS_EDITACTION_F2, true);
    // Handlers may destroy the window, so the result is whether it still exists.
    return SSIsWindow(w);
}

// A move that plain keys and clicks make: the selected block goes away.
bool MoveAndDeselect(SSWindow* w, std::int32_t col, std::int32_t row) {
    // MoveTo also returns true when it moved nothing (the same cell, or a cell that is not data),
    // so a plain key or click drops the block even then.
    return MoveTo(w, col, row) && Deselect(w);
}

// Tab, Enter: the next or previous cell in reading order, with the advance
// notification at the grid's ends.
bool Advance(SSWindow* w, bool next, bool wrap) {
    // Reading order with wrap: from the last column the next cell is column 1 of the next row. At
    // the last row, or without wrap, SSN_ADVANCENEXT goes out and the active cell stays. Moving
    // back from column 1 mirrors this with SSN_ADVANCEPREV.
    const Sheet& s = w->sheet;
    std::int32_t col = s.activeCol + (next ? 1 : -1), row = s.activeRow;
    if (col > s.MaxCols()) {
        if (!wrap || row >= s.MaxRows()) return NotifyCommand(w, SSN_ADVANCENEXT);
        col = 1, ++row;
    } else if (col < 1) {
        if (!wrap || row <= 1) return NotifyCommand(w, SSN_ADVANCEPREV);
        col = s.MaxCols(), --row;
    }
    return MoveAndDeselect(w, col, row);
}

// Enter follows editEnterAction. The four directions move one cell and MoveTo clamps at the grid's
// edges. NEXT and PREV wrap like Tab. NEXTROW goes to column 1 of the next row, or notifies at the
// last row. Any other value does nothing.
bool EnterAction(SSWindow* w) {
    const Sheet& s = w->sheet;
    const std::int32_t c = s.activeCol, r = s.activeRow;
    switch (s.opt.editEnterAction) {
        case SS_ENTERACTION_UP: return MoveAndDeselect(w, c, r - 1);
        case SS_ENTERACTION_DOWN: return MoveAndDeselect(w, c, r + 1);
        case SS_ENTERACTION_LEFT: return MoveAndDeselect(w, c - 1, r);
        case SS_ENTERACTION_RIGHT: return MoveAndDeselect(w, c + 1, r);
        case SS_ENTERACTION_NEXT: return Advance(w, true, true);
        case SS_ENTERACTION_PREV: return Advance(w, false, true);
        case SS_ENTERACTION_NEXTROW:
            if (r >= s.MaxRows()) return NotifyCommand(w, SSN_ADVANCENEXT);
            return MoveAndDeselect(w, 1, r + 1);
        default: return true;
    }
}

// ---- The edited text -----------------------------------------------------------------------

bool EditChanged(SSWindow* w) {
    // Every change of the edited text, caret moves excluded, reports the edit cell through
    // SSM_EDITCHANGE.
    SS_CELLREF cell{w->sheet.edit.col, w->sheet.edit.row};
    return Notify(w, SSM_EDITCHANGE, &cell);
}

// Whether the typed character may go into the edited text at the caret, and
// in which form (the edit cell's case); `bytes` gets it as UTF-8.
bool Admit(const Sheet& s, std::uint32_t cp, std::string& bytes) {
    // Returns false to drop the character; callers then skip it without a notification. The checks
    // look only at the caret and the text's length, not at what follows the caret.
    const EditSession& e = s.edit;
    const SS_CELLTYPE& ct = s.TypeOf(e.col, e.row);
    const rules::Context ctx = s.ContextFor(ct, e.col, e.row);
    const SS_FLOATFORMAT fmt = rules::NumberFormatOf(ct, ctx);
    const bool atStart = e.caret == 0;
    const bool ascii = cp < 0x80;
    const char c = ascii ? static_cast<char>(cp) : '\0';
    bool ok = true;
    switch (ct.Bytes[0]) {
        case SS_TYPE_EDIT: {
            // The field at offset 7, when positive, caps the text at that many characters. A text
            // already that long refuses any more.
            const auto max = SSCellTypeGet<std::int16_t>(ct, 7);
            if (max > 0 && CharCount(e.text) >= static_cast<std::size_t>(max)) return false;
            // The field at offset 9 is compared with the SS_CHRSET_ constants; any other value
            // admits every character.
            switch (SSCellTypeGet<std::int16_t>(ct, 9)) {
                case SS_CHRSET_ALPHA: ok = IsLetter(cp); break;
                case SS_CHRSET_ALPHANUM: ok = IsLetter(cp) || IsDigit(cp); break;
                case SS_CHRSET_NUM: ok = IsDigit(cp); break;
                default: break;
            }
            // The case field at offset 11 is applied after the character-set check, so in an
            // upper-case cell 'é' (0xE9) goes in as 'É' (0xC9).
            const auto caseMode = SSCellTypeGet<std::int16_t>(ct, 11);
            if (caseMode == SS_CASE_UCASE) cp = Upper(cp);
            if (caseMode == SS_CASE_LCASE) cp = Lower(cp);
            break;
        }
        // In a number cell '.' (the keypad's decimal key too) enters the
        // decimal separator; the end of the edit refuses a text that is no
        // number of the cell (two separators, decimals in an integer cell)
        // rather than reading it as another number.
        case SS_TYPE_INTEGER:
            // Both the cell's decimal sign and '.' insert cDecimalSign, so with ',' as the sign a
            // typed '.' gives ','. A minus is admitted only at caret 0 and only when the cell's
            // minimum is below zero.
            if (ascii && (c == fmt.cDecimalSign || c == '.'))
                cp = static_cast<unsigned char>(fmt.cDecimalSign);
            else
                ok = IsDigit(cp) || (c == '-' && atStart && SSCellTypeGet<std::int32_t>(ct, SS_CT_INT_MIN) < 0);
            break;
        // Same rule as the integer cell, with the minimum read as a double.
        case SS_TYPE_FLOAT:
            if (ascii && (c == fmt.cDecimalSign || c == '.'))
                cp = static_cast<unsigned char>(fmt.cDecimalSign);
            else
                ok = IsDigit(cp) || (c == '-' && atStart && SSCellTypeGet<double>(ct, SS_CT_FLOAT_MIN) < 0);
            break;
        // The separator is byte 11 of the type, or '/' when that byte is zero. Letters and '.' are
        // admitted only in the DDMONYY format, whose month is written in letters.
        case SS_TYPE_DATE: {
            const char sep = ct.Bytes[11] ? static_cast<char>(ct.Bytes[11]) : '/';
            ok = IsDigit(cp) || (ascii && c == sep) ||
                 (SSCellTypeGet<std::int32_t>(ct, 12) == SS_DATEFORMAT_DDMONYY && (IsLetter(cp) || c == '.'));
            break;
        }
        // Only ASCII is admitted: digits, the separator (byte 11 or ':'), a space and the letters
        // A, P and M in either case.
        case SS_TYPE_TIME: {
            const char sep = ct.Bytes[11] ? static_cast<char>(ct.Bytes[11]) : ':';
            const char u = rules::UpperAscii(c);
            ok = ascii && (IsDigit(cp) || c == sep || c == ' ' || u == 'A' || u == 'P' || u == 'M');
            break;
        }
        // A cell with no mask admits any character.
        case SS_TYPE_PIC: {
            // Masks describe ASCII digits and letters.
            const std::string_view mask = ctx.mask;
            if (mask.empty()) break;
            // Past the mask's end there is no slot left for a character.
            if (!ascii || e.caret >= mask.size()) return false;
            // The probe is the text before the caret, filled out with the mask's own characters
            // where the text is shorter than the caret offset.
            std::string probe(mask.substr(0, e.caret));
            for (std::size_t i = 0; i < e.caret && i < e.text.size(); ++i) probe[i] = e.text[i];
            // The mask's literals at the caret go in before a character
            // that is not one of them ("77ZZ" in "99-AA" gives "77-ZZ").
            std::string literals;
            // The literals are collected from the caret up to the next placeholder (9, A, N or X).
            // Collection also stops at a literal equal to the typed character, so typing '-'
            // itself is not doubled.
            for (std::size_t i = e.caret; i < mask.size() && std::string_view("9ANX").find(mask[i]) == std::string_view::npos &&
                                          mask[i] != c;
                 ++i)
                literals += mask[i];
            // When the literals would fill the mask to its end, leaving no slot for the character,
            // they are dropped and the character is checked as typed.
            if (e.caret + literals.size() >= mask.size()) literals.clear();
            probe += literals;
            probe += c;
            ok = rules::MatchesMask(mask.substr(0, probe.size()), probe);
            if (ok) {
                // The bytes are the literals plus the ASCII character. The early return skips the
                // UTF-8 step below, which would add nothing for ASCII.
                bytes = literals + c;
                return true;
            }
            break;
        }
        case SS_TYPE_COMBOBOX: {
            // An editable combo box caps its typed text by the field at offset 13 when positive,
            // counted in characters.
            const auto max = SSCellTypeGet<std::int16_t>(ct, 13);
            ok = max <= 0 || CharCount(e.text) < static_cast<std::size_t>(max);
            break;
        }
        default:
            break;
    }
    // Cell types not listed above admit every character unchanged.
    if (ok) bytes = Utf8(cp);
    return ok;
}

// A list-only cell: the typed character (UTF-8) picks an item.
bool SearchList(SSWindow* w, const std::string& c) {
    // The search mode is the field at offset 21. In prefix mode typed characters build e.search
    // and the first item starting with it is taken. When none does, the search restarts from this
    // character alone. With items Apple, Banana, Berry, typing b then e finds Berry; a following x
    // matches neither "bex" nor "x", so the item stays.
    Sheet& s = w->sheet;
    EditSession& e = s.edit;
    const SS_CELLTYPE& ct = s.TypeOf(e.col, e.row);
    const ItemList& items = s.Items(e.col, e.row);
    const auto mode = SSCellTypeGet<std::int32_t>(ct, 21);
    if (mode == SS_COMBO_SEARCH_NONE || items.empty()) return true;
    auto begins = [](const std::string& item, std::string_view prefix) {
        return item.size() >= prefix.size() && rules::SameTextAscii(std::string_view(item).substr(0, prefix.size()), prefix);
    };
    std::int32_t found = -1;
    if (mode == SS_COMBO_SEARCH_PREFIX) {
        e.search += c;
        for (std::size_t i = 0; i < items.size() && found < 0; ++i)
            if (begins(items[i], e.search)) found = static_cast<std::int32_t>(i);
        if (found < 0) {
            e.search = c;
            for (std::size_t i = 0; i < items.size() && found < 0; ++i)
                if (begins(items[i], e.search)) found = static_cast<std::int32_t>(i);
        }
    } else {
        // In the other mode the search starts after the last item equal to the current text and
        // wraps around. With text Banana, typing b gives Berry, and b again goes back to Banana.
        const std::size_t n = items.size();
        std::size_t start = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (items[i] == e.text) start = i + 1;
        for (std::size_t k = 0; k < n && found < 0; ++k)
            if (begins(items[(start + k) % n], c)) found = static_cast<std::int32_t>((start + k) % n);
    }
    // Finding nothing, or the item already shown, changes nothing and sends no SSM_EDITCHANGE.
    if (found < 0 || items[found] == e.text) return true;
    e.text = items[found];
    e.caret = e.text.size();
    e.highlight = found;
    return EditChanged(w);
}

// The value goes "1" to "2" in a three-state box or to "0" otherwise; "2" goes to "0" and any
// other text to "1". The edit opened here is saved at once. When StartEdit refuses, the result is
// whether the window still exists.
bool ToggleCheck(SSWindow* w, std::uint16_t action) {
    Sheet& s = w->sheet;
    if (!StartEdit(w, action, true)) return SSIsWindow(w);
    const SS_CELLTYPE& ct = s.TypeOf(s.edit.col, s.edit.row);
    const auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    const bool threeState = (style & 0xF) == 5 || (style & 0xF) == 6;
    const std::string& t = s.edit.text;
    const char next = t == "1" ? (threeState ? '2' : '0') : t == "2" ? '0' : '1';
    s.edit.text.assign(1, next);
    return EndEdit(w, true);
}

enum ClipOp { kCopy, kCut, kPaste };
bool ClipboardKey(SSWindow* w, ClipOp op);

// SSM_KEYPRESS gets the code by pointer, so a handler may replace it or cancel it with 0. Only a
// valid code point outside the surrogate range goes on.
bool Char(SSWindow* w, std::uint32_t code) {
    Sheet& s = w->sheet;
    std::int32_t key = static_cast<std::int32_t>(code);
    if (!Notify(w, SSM_KEYPRESS, &key)) return false;
    if (key <= 0 || key > 0x10FFFF || (key >= 0xD800 && key <= 0xDFFF)) return true;
    const auto cp = static_cast<std::uint32_t>(key);
    // These are the control characters that Ctrl with C, V and X give.
    if (cp == 3 || cp == 22 || cp == 24) return ClipboardKey(w, cp == 3 ? kCopy : cp == 22 ? kPaste : kCut);
    // Other control characters are dropped, except Backspace (8).
    if (cp < 32 && cp != 8) return true;
    const std::uint8_t type = TypeCode(s, s.activeCol, s.activeRow);
    // A check box that is not being edited reacts only to a space, which toggles it.
    if (!s.edit.active && type == SS_TYPE_CHECKBOX) return cp == ' ' ? ToggleCheck(w, SS_EDITACTION_KEY) : true;
    // A list-only cell keeps its item until the typing finds another one.
    const bool listOnly = ListOnly(s.TypeOf(s.activeCol, s.activeRow));
    if (!s.edit.active) {
        // A key opens the edit. On a cell that is not list-only, a Backspace that opened the edit
        // does nothing more.
        if (!StartEdit(w, SS_EDITACTION_KEY, listOnly)) return SSIsWindow(w);
        if (cp == 8 && !listOnly) return true;
    }
    EditSession& e = s.edit;
    if (ListOnly(s.TypeOf(e.col, e.row))) return cp == 8 ? true : SearchList(w, Utf8(cp));
    if (cp == 8) {
        // In replace mode the whole text counts as selected, so Backspace clears all of it.
        // Otherwise it erases the one character before the caret, with its continuation bytes.
        if (e.replace) {
            e.text.clear();
            e.caret = 0;
            e.replace = false;
        } else if (e.caret > 0) {
            const std::size_t from = PrevChar(e.text, e.caret);
            e.text.erase(from, e.caret - from);
            e.caret = from;
        } else {
            return true;
        }
        return EditChanged(w);
    }
    // The first character typed into a replaced text clears the text before Admit checks the
    // character.
    if (e.replace) {
        e.text.clear();
        e.caret = 0;
        e.replace = false;
    }
    std::string bytes;
    if (!Admit(s, cp, bytes)) return true;
    e.text.insert(e.caret, bytes);
    e.caret += bytes.size();
    return EditChanged(w);
}

// ---- Drop-down lists --------------------------------------------------------------------------

bool OpenList(SSWindow* w) {
    // Only combo boxes have a list. The highlight starts on the last item equal to the edited
    // text, or -1 when none is. `dropped` is set before SSM_COMBODROPDOWN so a handler sees the
    // list as open.
    Sheet& s = w->sheet;
    if (TypeCode(s, s.activeCol, s.activeRow) != SS_TYPE_COMBOBOX) return true;
    if (!s.edit.active && !StartEdit(w, SS_EDITACTION_F2, true)) return SSIsWindow(w);
    EditSession& e = s.edit;
    const ItemList& items = s.Items(e.col, e.row);
    e.highlight = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == e.text) e.highlight = static_cast<std::int32_t>(i);
    e.dropped = true;
    SS_CELLCOORD cell{e.col, e.row};
    return Notify(w, SSM_COMBODROPDOWN, &cell);
}

// An index outside the items closes the list without picking. Otherwise SSM_COMBOSELCHANGE, the
// edit change and the closing run in that order, each only if the one before returned true.
bool Pick(SSWindow* w, std::int32_t index) {
    Sheet& s = w->sheet;
    EditSession& e = s.edit;
    const ItemList& items = s.Items(e.col, e.row);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return CloseList(w, false);
    e.text = items[index];
    e.caret = e.text.size();
    e.replace = false;
    SS_CELLCOORD cell{e.col, e.row};
    return Notify(w, SSM_COMBOSELCHANGE, &cell) && EditChanged(w) && CloseList(w, true);
}

bool ListKey(SSWindow* w, std::uint16_t vk) {
    EditSession& e = w->sheet.edit;
    // Down stops at the last item and Up at the first. With no items both leave the highlight at
    // -1. Starting from -1 with three items, Down gives 0.
    const auto n = static_cast<std::int32_t>(w->sheet.Items(e.col, e.row).size());
    switch (vk) {
        case VK_DOWN: e.highlight = std::min(e.highlight + 1, n - 1); return true;
        case VK_UP: e.highlight = std::max(e.highlight - 1, n > 0 ? 0 : -1); return true;
        // Enter picks the highlighted item, or closes without a pick when none is highlighted.
        case VK_RETURN: return e.highlight >= 0 ? Pick(w, e.highlight) : CloseList(w, false);
        case VK_ESCAPE:
        case VK_F4: return CloseList(w, false);
        default: return true;
    }
}

// ---- The calendar of a date cell ------------------------------------------------------------------

bool IsDateOrList(const Sheet& s, std::int32_t col, std::int32_t row) {
    // These two types show a drop-down button (a list or a calendar) and open it with F4 or
    // Alt+Down.
    const std::uint8_t type = TypeCode(s, col, row);
    return type == SS_TYPE_COMBOBOX || type == SS_TYPE_DATE;
}

// Marks a date, kept within the years 1 to 9999.
void MarkDate(EditSession& e, std::chrono::year_month_day date) {
    using namespace std::chrono;
    // A day the month lacks becomes the month's last day: 31 January plus one month gives 28
    // February, or 29 in a leap year. Years are held to 1 through 9999.
    if (!date.ok()) date = year_month_day_last(date.year(), month_day_last(date.month()));
    if (date.year() < year(1)) date = year(1) / January / 1;
    if (date.year() > year(9999)) date = year(9999) / December / 31;
    e.calDay = static_cast<int>(static_cast<unsigned>(date.day()));
    e.calMonth = static_cast<int>(static_cast<unsigned>(date.month()));
    e.calYear = static_cast<int>(date.year());
}

std::chrono::year_month_day Marked(const EditSession& e) {
    using namespace std::chrono;
    // Rebuilds the marked date from the three integers kept in the edit session.
    return year(e.calYear) / month(static_cast<unsigned>(e.calMonth)) / day(static_cast<unsigned>(e.calDay));
}

// Opens the active date cell's calendar on the date of the edited text, or on today.
bool OpenCalendar(SSWindow* w) {
    Sheet& s = w->sheet;
    if (!s.edit.active && !StartEdit(w, SS_EDITACTION_F2, true)) return SSIsWindow(w);
    EditSession& e = s.edit;
    const SS_CELLTYPE& ct = s.TypeOf(e.col, e.row);
    int d = 0, m = 0, y = 0;
    // The edited text is read as a date of the cell's format. When that fails the calendar opens
    // on the local date of today.
    if (!rules::ParseDate(ct, e.text, s.ContextFor(ct, e.col, e.row), d, m, y)) {
        const std::time_t now = std::time(nullptr);
        const std::tm* today = std::localtime(&now);
        d = today->tm_mday, m = today->tm_mon + 1, y = today->tm_year + 1900;
    }
    e.calendar = true;
    e.calDay = d, e.calMonth = m, e.calYear = y;
    return true;
}

// Closes the calendar; picking writes the marked date into the edited text.
bool CloseCalendar(SSWindow* w, bool pick) {
    Sheet& s = w->sheet;
    EditSession& e = s.edit;
    e.calendar = false;
    if (!pick) return true;
    const SS_CELLTYPE& ct = s.TypeOf(e.col, e.row);
    // The marked date is written back in the cell's own date format, with the caret at the end and
    // replace mode off.
    e.text = rules::FormatDate(ct, s.ContextFor(ct, e.col, e.row), e.calDay, e.calMonth, e.calYear);
    e.caret = e.text.size();
    e.replace = false;
    return EditChanged(w);
}

bool CalendarKey(SSWindow* w, std::uint16_t vk) {
    using namespace std::chrono;
    EditSession& e = w->sheet.edit;
    const year_month_day date = Marked(e);
    // Day and week steps use calendar-day arithmetic, so they cross months and years: Left on 1
    // March goes to 28 or 29 February.
    auto byDays = [&](int n) { MarkDate(e, year_month_day(sys_days(date) + days(n))); };
    switch (vk) {
        case VK_LEFT: byDays(-1); return true;
        case VK_RIGHT: byDays(1); return true;
        case VK_UP: byDays(-7); return true;
        case VK_DOWN: byDays(7); return true;
        // Month steps keep the day and let MarkDate clamp it: 31 March with PageUp gives 29 or 28
        // February.
        case VK_PRIOR: MarkDate(e, date - months(1)); return true;
        case VK_NEXT: MarkDate(e, date + months(1)); return true;
        case VK_HOME: MarkDate(e, date.year() / date.month() / 1); return true;
        case VK_END: MarkDate(e, year_month_day_last(date.year(), month_day_last(date.month()))); return true;
        // Enter writes the marked date into the edited text. Escape and F4 close the calendar and
        // keep the text.
        case VK_RETURN: return CloseCalendar(w, true);
        case VK_ESCAPE:
        case VK_F4: return CloseCalendar(w, false);
        default: return true;
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

bool MoveBy(SSWindow* w, std::int32_t dc, std::int32_t dr, bool extend) {
    Sheet& s = w->sheet;
    // The anchor is reset to the active cell when there is no block, or when the block is whole
    // rows or columns (a corner below 1).
    if (extend) {
        if (!s.hasSelection || s.selUL.Col < 1 || s.selUL.Row < 1) w->anchorCol = s.activeCol, w->anchorRow = s.activeRow;
        // The far corner is the one that is not the anchor.
        std::int32_t col = s.hasSelection && s.selUL.Col >= 1 ? (s.selUL.Col == w->anchorCol ? s.selLR.Col : s.selUL.Col)
                                                             : s.activeCol;
        std::int32_t row = s.hasSelection && s.selUL.Row >= 1 ? (s.selUL.Row == w->anchorRow ? s.selLR.Row : s.selUL.Row)
                                                             : s.activeRow;
        col = std::clamp(col + dc, 1, s.MaxCols());
        row = std::clamp(row + dr, 1, s.MaxRows());
        return SelectCells(w, w->anchorCol, w->anchorRow, col, row);
    }
    return MoveAndDeselect(w, s.activeCol + dc, s.activeRow + dr);
}

bool Key(SSWindow* w, std::uint16_t vk, std::uint32_t shift) {
    Sheet& s = w->sheet;
    // SSM_KEYDOWN carries the virtual key in the low 16 bits and the shift state above it. A false
    // result stops the key.
    if (!NotifyValue(w, SSM_KEYDOWN, static_cast<LPARAM>(vk | (shift << 16)))) return false;
    EditSession& e = s.edit;
    const bool shiftKey = (shift & SS_SHIFT) != 0, ctrl = (shift & SS_CTRL) != 0;
    // An open list or calendar takes every key, so arrows move its highlight or marked date
    // instead of the cell.
    if (e.active && e.dropped) return ListKey(w, vk);
    if (e.active && e.calendar) return CalendarKey(w, vk);
    // With SSB_AUTOCLIPBOARD, Shift+Insert pastes, Ctrl+Insert copies and Shift+Delete cuts. A
    // plain Delete goes on below.
    if (s.opt.bools[SSB_AUTOCLIPBOARD] && (vk == VK_INSERT || vk == VK_DELETE)) {
        if (vk == VK_INSERT && shiftKey) return ClipboardKey(w, kPaste);
        if (vk == VK_INSERT && ctrl) return ClipboardKey(w, kCopy);
        if (vk == VK_DELETE && shiftKey) return ClipboardKey(w, kCut);
    }
    // F4, or Alt+Down, opens the calendar of a date cell or the list of a combo box.
    if ((vk == VK_F4 || (vk == VK_DOWN && (shift & SS_ALT))) && IsDateOrList(s, s.activeCol, s.activeRow))
        return TypeCode(s, s.activeCol, s.activeRow) == SS_TYPE_DATE ? OpenCalendar(w) : OpenList(w);
    const std::int32_t page = s.PageRows();
    // During an edit, Escape drops the edit and Enter saves it, then applies the Enter action. Tab
    // (only with SSB_PROCESSTAB) saves and advances without wrapping. The vertical keys move, and
    // MoveTo saves the edit on the way.
    if (e.active) {
        switch (vk) {
            case VK_ESCAPE: return EndEdit(w, false);
            case VK_RETURN: return EndEdit(w, true) && EnterAction(w);
            case VK_TAB:
                if (!s.opt.bools[SSB_PROCESSTAB]) return true;
                return EndEdit(w, true) && Advance(w, !shiftKey, false);
            case VK_UP: return MoveBy(w, 0, -1, false);
            case VK_DOWN: return MoveBy(w, 0, 1, false);
            case VK_PRIOR: return MoveBy(w, 0, -page, false);
            case VK_NEXT: return MoveBy(w, 0, page, false);
            case VK_LEFT:
            case VK_RIGHT:
                // With SSB_ARROWSEXITEDITMODE Left and Right leave the cell. Otherwise they move
                // the caret one character and end replace mode.
                if (s.opt.bools[SSB_ARROWSEXITEDITMODE]) return MoveBy(w, vk == VK_LEFT ? -1 : 1, 0, false);
                e.replace = false;
                e.caret = vk == VK_LEFT ? PrevChar(e.text, e.caret) : NextChar(e.text, e.caret);
                return true;
            case VK_HOME: e.caret = 0, e.replace = false; return true;
            case VK_END: e.caret = e.text.size(), e.replace = false; return true;
            case VK_DELETE:
                // Delete erases the character after the caret, or the whole text in replace mode.
                // A list-only cell ignores it.
                if (ListOnly(s.TypeOf(e.col, e.row))) return true;
                if (e.replace) {
                    e.text.clear(), e.caret = 0, e.replace = false;
                } else if (e.caret < e.text.size()) {
                    e.text.erase(e.caret, NextChar(e.text, e.caret) - e.caret);
                } else {
                    return true;
                }
                return EditChanged(w);
            default: return true;
        }
    }
    // Outside an edit the arrows and page keys move the active cell, or with Shift extend the
    // block. The page keys move by PageRows.
    std::int32_t cols = 0, rows = 0;
    switch (vk) {
        case VK_UP: return MoveBy(w, 0, -1, shiftKey);
        case VK_DOWN: return MoveBy(w, 0, 1, shiftKey);
        case VK_LEFT: return MoveBy(w, -1, 0, shiftKey);
        case VK_RIGHT: return MoveBy(w, 1, 0, shiftKey);
        case VK_PRIOR: return MoveBy(w, 0, -page, shiftKey);
        case VK_NEXT: return MoveBy(w, 0, page, shiftKey);
        case VK_TAB: return s.opt.bools[SSB_PROCESSTAB] ? Advance(w, !shiftKey, false) : true;
        case VK_RETURN: return EnterAction(w);
        // When StartEdit refuses, the key still counts as handled unless the window is gone.
        case VK_F2: return StartEdit(w, SS_EDITACTION_F2, true) || SSIsWindow(w);
        case VK_HOME:
            if (!MoveAndDeselect(w, 1, ctrl ? 1 : s.activeRow)) return false;
            // Ctrl+Home shows the top left also behind frozen rows and columns.
            if (ctrl && s.activeCol == 1 && s.activeRow == 1) {
                // After Ctrl+Home reaches (1,1), the scrolled part is also set back to the first
                // cell after the frozen rows and columns.
                const std::int32_t left = s.leftCol, top = s.topRow;
                s.leftCol = s.frozenCols + 1, s.topRow = s.frozenRows + 1;
                s.ClampTopLeft();
                return NotifyTopLeft(w, left, top);
            }
            return true;
        case VK_END:
            // End goes to the last column holding data, and Ctrl+End also to the last row holding
            // data. An empty grid gives column or row 1.
            s.DataCount(cols, rows);
            return MoveAndDeselect(w, std::max(cols, 1), ctrl ? std::max(rows, 1) : s.activeRow);
        default: return true;
    }
}

// ---- The mouse ------------------------------------------------------------------------------------

bool ButtonDown(SSWindow* w, std::int32_t x, std::int32_t y, WPARAM keys) {
    Sheet& s = w->sheet;
    std::int32_t col, row;
    // A column or row edge within the grip starts a resize drag. The pointer coordinate and the
    // size in pixels at that moment are kept, and DragEdge measures the new size from them.
    const ResizeDrag::Kind edge = ResizeEdgeAt(w, x, y, col);
    if (edge != ResizeDrag::None) {
        if (s.edit.dropped && !CloseList(w, false)) return false;
        w->resize = {edge, col, edge == ResizeDrag::Col ? x : y, edge == ResizeDrag::Col ? s.ColPixels(col) : s.RowPixels(col),
                     false};
        return true;
    }
    // A press outside every cell does nothing.
    if (!s.CellFromPixel(x, y, col, row)) return true;
    // A click on the button of the cell whose list or calendar is open closes it.
    const bool listWasOpen = (s.edit.dropped || s.edit.calendar) && s.edit.col == col && s.edit.row == row;
    if (s.edit.dropped && !CloseList(w, false)) return false;
    // A calendar closes without writing its date.
    s.edit.calendar = false;
    SS_CELLCOORD click{col, row};
    // Header clicks select whole columns or rows. The corner cell selects everything ({-1,-1}).
    // Shift extends from the earlier anchor if one is set, otherwise the clicked header becomes
    // the anchor. SSM_CLICK follows the selection.
    if (col == 0 || row == 0) {
        bool ok = true;
        if (col == 0 && row == 0) {
            if (BlockAllowed(w, SS_SELBLOCK_ALL)) ok = SelectBlock(w, {-1, -1}, {-1, -1});
        } else if (row == 0) {
            if (BlockAllowed(w, SS_SELBLOCK_COLS)) {
                if (!(keys & MK_SHIFT) || w->anchorCol < 1) w->anchorCol = col;
                const std::int32_t from = w->anchorCol;
                ok = SelectBlock(w, {std::min(from, col), -1}, {std::max(from, col), -1});
            }
        } else if (BlockAllowed(w, SS_SELBLOCK_ROWS)) {
            if (!(keys & MK_SHIFT) || w->anchorRow < 1) w->anchorRow = row;
            const std::int32_t from = w->anchorRow;
            ok = SelectBlock(w, {-1, std::min(from, row)}, {-1, std::max(from, row)});
        }
        return ok && Notify(w, SSM_CLICK, &click);
    }
    // Shift+click spans a block from the active cell to the clicked one and leaves the active cell
    // where it is.
    if (keys & MK_SHIFT) {
        w->anchorCol = s.activeCol, w->anchorRow = s.activeRow;
        return SelectCells(w, s.activeCol, s.activeRow, col, row) && Notify(w, SSM_CLICK, &click);
    }
    bool onButton = false;
    RECT rc;
    // The press counts as on the button when it is right of ButtonLeft, the cell's list or
    // calendar was not just open, and the cell may be edited.
    if (IsDateOrList(s, col, row) && ShowsButton(w, col, row) && s.CellRect(col, row, rc))
        onButton = x >= ButtonLeft(rc) && !listWasOpen && CanEdit(w, col, row);
    // A click on the active cell keeps the cell and only drops the block.
    const bool wasActive = col == s.activeCol && row == s.activeRow;
    if (!wasActive && !MoveAndDeselect(w, col, row)) return false;
    if (wasActive && !Deselect(w)) return false;
    // Starts a drag selection from this cell; MouseMove extends it while the left button stays
    // down.
    w->mouseSelecting = true;
    w->anchorCol = col, w->anchorRow = row;
    if (!Notify(w, SSM_CLICK, &click)) return false;
    if (s.activeCol != col || s.activeRow != row) return true;  // the move was cancelled
    // A press on the button opens the calendar or list and ends the drag selection.
    if (onButton) {
        w->mouseSelecting = false;
        return TypeCode(s, col, row) == SS_TYPE_DATE ? OpenCalendar(w) : OpenList(w);
    }
    // Only a click on a check box that is already active toggles it; the first click just makes it
    // active.
    if (wasActive && !s.edit.active && TypeCode(s, col, row) == SS_TYPE_CHECKBOX) return ToggleCheck(w, SS_EDITACTION_MOUSE);
    return true;
}

// The end of the user's drag of an edge: the notification when the size changed.
bool EndResize(SSWindow* w) {
    // The drag is reset before notifying, so a later button-up or focus loss reports it no second
    // time. The notification names one column or row as both first and last.
    const ResizeDrag drag = std::exchange(w->resize, ResizeDrag{});
    if (!drag.changed) return true;
    if (drag.kind == ResizeDrag::Col) {
        SS_COLWIDTHCHANGE change{drag.index, drag.index};
        return Notify(w, SSM_COLWIDTHCHANGE, &change);
    }
    SS_ROWHEIGHTCHANGE change{drag.index, drag.index};
    return Notify(w, SSM_ROWHEIGHTCHANGE, &change);
}

bool DragEdge(SSWindow* w, std::int32_t x, std::int32_t y, WPARAM keys) {
    // A move without the left button held means the button went up elsewhere, and it ends the
    // drag.
    if (!(keys & MK_LBUTTON)) return EndResize(w);
    Sheet& s = w->sheet;
    ResizeDrag& d = w->resize;
    const bool col = d.kind == ResizeDrag::Col;
    // The new size is the start size plus the pointer's travel, at least 1 pixel. For a column of
    // 64 pixels grabbed at x = 100 and dragged to 130, that is 94 pixels, stored as 94 / unitWidth
    // (13.43 units at 7 pixels a unit).
    const std::int32_t size = std::max(d.startSize + (col ? x : y) - d.origin, 1);
    if (size == (col ? s.ColPixels(d.index) : s.RowPixels(d.index))) return true;
    if (col)
        s.SetColWidth(d.index, static_cast<double>(size) / std::max(s.metrics.unitWidth, 1));
    else
        s.SetRowHeight(d.index, size);
    d.changed = true;
    Changed(w);
    return true;
}

bool MouseMove(SSWindow* w, std::int32_t x, std::int32_t y, WPARAM keys) {
    if (w->resize.kind != ResizeDrag::None) return DragEdge(w, x, y, keys);
    std::int32_t col, row;
    // Selection dragging needs the drag flag set by ButtonDown and the left button held.
    if (!w->mouseSelecting || !(keys & MK_LBUTTON) || !w->sheet.CellFromPixel(x, y, col, row)) return true;
    // Header cells are left out. Staying on the anchor with no block does nothing, so a plain
    // click makes no one-cell block.
    if (col < 1 || row < 1 || (col == w->anchorCol && row == w->anchorRow && !w->sheet.hasSelection)) return true;
    const SS_CELLCOORD ul = w->sheet.selUL, lr = w->sheet.selLR;
    const bool had = w->sheet.hasSelection;
    if (!SelectCells(w, w->anchorCol, w->anchorRow, col, row)) return false;
    const Sheet& s = w->sheet;
    // The corners are copied before SelectCells and compared after it, so only a real change of
    // the block repaints.
    if (s.hasSelection != had || std::memcmp(&ul, &s.selUL, sizeof ul) || std::memcmp(&lr, &s.selLR, sizeof lr)) Changed(w);
    return true;
}

bool DoubleClick(SSWindow* w, std::int32_t x, std::int32_t y) {
    Sheet& s = w->sheet;
    std::int32_t col, row;
    // SSM_DBLCLICK goes out for any cell, headers included. An edit then starts only on the active
    // cell when none is open.
    if (!s.CellFromPixel(x, y, col, row)) return true;
    SS_CELLCOORD cell{col, row};
    if (!Notify(w, SSM_DBLCLICK, &cell)) return false;
    if (col != s.activeCol || row != s.activeRow || s.edit.active) return true;
    const std::uint8_t type = TypeCode(s, col, row);
    // A check box is already toggled by the click that came before the double click.
    if (type == SS_TYPE_CHECKBOX) return true;
    if (!StartEdit(w, SS_EDITACTION_MOUSE, true)) return SSIsWindow(w);
    return type == SS_TYPE_COMBOBOX ? OpenList(w) : true;
}

bool RightButton(SSWindow* w, std::int32_t x, std::int32_t y, std::int16_t type) {
    std::int32_t col, row;
    if (!w->sheet.CellFromPixel(x, y, col, row)) return true;
    // The pointer position is narrowed to 16 bits in the record; `type` tells the button press
    // from its release.
    SS_RIGHTCLICK rc{col, row, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), type};
    return Notify(w, SSM_RIGHTCLICK, &rc);
}

// ---- Focus and scrolling ---------------------------------------------------------------------------

bool Focus(SSWindow* w, bool gained) {
    // Gaining focus only notifies. Losing it stops a drag selection, ends a resize drag, saves an
    // open edit and then sends SSN_KILLFOCUS, each step only if the one before returned true.
    if (gained) return NotifyCommand(w, SSN_ROWENTRY);
    Sheet& s = w->sheet;
    w->mouseSelecting = false;
    if (!EndResize(w)) return false;
    if (s.edit.active && !EndEdit(w, true)) return false;
    return NotifyCommand(w, SSN_KILLFOCUS);
}

// A scroll forward from `before` goes no farther than the bars reach (with
// SSB_SCROLLBARMAXALIGN, where the last row or column is in sight whole, as
// the keys leave it), nor farther back than where it stood.
void StopAtScrollEnd(SSWindow* w, bool vertical, std::int32_t before) {
    // Acts only on a forward scroll with SSB_SCROLLBARMAXALIGN. With before = 10 and first = 50, a
    // ScrollEnd of 40 gives 40, while a ScrollEnd of 5 gives 10.
    Sheet& s = w->sheet;
    std::int32_t& first = vertical ? s.topRow : s.leftCol;
    if (first > before && s.opt.bools[SSB_SCROLLBARMAXALIGN])
        first = std::max(std::min(first, ScrollEnd(w, vertical)), before);
}

// The thumb's position: the full one that the view gave with the message,
// when the message's 16 bits are its own.
std::int32_t ThumbPos(const SSWindow* w, bool vertical, std::int16_t pos) {
    // A scroll message carries only 16 bits of position, while the view keeps the full one in
    // w->thumb. When the low 16 bits agree the full value is used: a thumb at 70000 is sent as
    // 4464, and 4464 gives back 70000.
    const std::optional<std::int32_t>& full = w->thumb[vertical ? 1 : 0];
    return full && static_cast<std::uint16_t>(*full) == static_cast<std::uint16_t>(pos) ? *full : pos;
}

bool Scroll(SSWindow* w, bool vertical, std::uint16_t code, std::int16_t pos) {
    Sheet& s = w->sheet;
    const std::int32_t left = s.leftCol, top = s.topRow;
    std::int32_t& first = vertical ? s.topRow : s.leftCol;
    std::int32_t shown;
    {
        // The page is the number of cells from the top-left to the bottom-right one in sight, at
        // least 1. A top row of 10 with row 29 at the bottom pages by 19.
        std::int32_t c, r;
        s.BottomRight(c, r);
        shown = std::max(vertical ? r - s.topRow : c - s.leftCol, 1);
    }
    const bool track = s.opt.bools[vertical ? SSB_SCROLLBARTRACKVERT : SSB_SCROLLBARTRACKHORZ] != 0;
    std::int32_t cols = 0, rows = 0;
    switch (code) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= shown; break;
        case SB_PAGEDOWN: first += shown; break;
        case SB_TOP: first = 1; break;
        // Bottom aims at the last column or row holding data; ClampTopLeft and StopAtScrollEnd
        // then limit it.
        case SB_BOTTOM:
            s.DataCount(cols, rows);
            first = std::max(vertical ? rows : cols, 1);
            break;
        // Dragging the thumb scrolls only when tracking is on for that bar. Releasing the thumb
        // always scrolls to its position.
        case SB_THUMBTRACK:
            if (track) first = ThumbPos(w, vertical, pos);
            break;
        case SB_THUMBPOSITION: first = ThumbPos(w, vertical, pos); break;
        default: break;
    }
    // Codes not listed above, SB_ENDSCROLL among them, change nothing, but the clamping and the
    // notification still run.
    s.ClampTopLeft();
    StopAtScrollEnd(w, vertical, vertical ? top : left);
    return NotifyTopLeft(w, left, top);
}

// Three rows a notch of the wheel (120), up when the turn is positive.
bool Wheel(SSWindow* w, std::int16_t turn) {
    Sheet& s = w->sheet;
    // Turns too small for a row are kept in wheelRest and add up. A turn of 120 scrolls 3 rows up.
    // A turn of 50 scrolls 1 row and keeps 10, so a later 30 scrolls one more.
    w->wheelRest += turn;
    const std::int32_t rows = w->wheelRest / 40;
    w->wheelRest -= rows * 40;
    if (rows == 0) return true;
    const std::int32_t left = s.leftCol, top = s.topRow;
    // The sum is formed in 64 bits and clamped to 1..MaxRows before ClampTopLeft, so a large rest
    // cannot overflow the row index.
    s.topRow = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{s.topRow} - rows, 1, s.MaxRows()));
    s.ClampTopLeft();
    StopAtScrollEnd(w, true, top);
    return NotifyTopLeft(w, left, top);
}

// Sideways (the wheel with Shift, or a horizontal wheel): a column a notch,
// toward the first one when the turn is positive.
bool WheelSideways(SSWindow* w, std::int16_t turn) {
    Sheet& s = w->sheet;
    // Same accumulation as Wheel, but a whole notch of 120 per column.
    w->wheelRestCols += turn;
    const std::int32_t cols = w->wheelRestCols / 120;
    w->wheelRestCols -= cols * 120;
    if (cols == 0) return true;
    const std::int32_t left = s.leftCol, top = s.topRow;
    s.leftCol = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{s.leftCol} - cols, 1, s.MaxCols()));
    s.ClampTopLeft();
    StopAtScrollEnd(w, false, left);
    return NotifyTopLeft(w, left, top);
}

// ---- The library's own clipboard keys ------------------------------------------------------------

struct ClipboardHooks {
    // `put` gets the block and the block with its header line. `get` fills the text and returns
    // false when there is none.
    std::function<bool(const std::string&, const std::string&)> put;
    std::function<bool(std::string*)> get;
};
// One set of hooks, kept in a function-local static, serves every window. SSSetClipboardHooks
// replaces them.
ClipboardHooks& Clipboard() {
    static ClipboardHooks hooks;
    return hooks;
}

// Copies the text up to its terminating zero, then unlocks and frees the handle. A null handle
// gives an empty text.
std::string TakeBlock(HGLOBAL h) {
    if (!h) return {};
    std::string text(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    GlobalFree(h);
    return text;
}

// A cell is writable when it is a data cell and not locked while SSB_PROTECT is on.
bool Writable(const Sheet& s, std::int32_t col, std::int32_t row) {
    return s.IsDataCell(col, row) && !(s.opt.bools[SSB_PROTECT] && s.Lock(col, row));
}

// Writes one cell for the user: the data change when its text changed; false
// when the window died meanwhile.
bool UserWrite(SSWindow* w, std::int32_t col, std::int32_t row, std::string_view text) {
    Sheet& s = w->sheet;
    if (!Writable(s, col, row)) return true;
    // The text is compared before and after. A write that SetData refuses, or one that leaves the
    // text as it was, sets no SSB_CHANGEMADE and sends no SSM_DATACHANGE.
    const std::string before(s.Text(col, row));
    if (!s.SetData(col, row, text) || s.Text(col, row) == before) return true;
    s.opt.bools[SSB_CHANGEMADE] = SS_TRUE;
    SS_CELLCOORD cell{col, row};
    return Notify(w, SSM_DATACHANGE, &cell);
}

// The clipboard in an edit: the edited text (its first line when pasting).
bool EditClipboard(SSWindow* w, ClipOp op) {
    ClipboardHooks& hooks = Clipboard();
    EditSession& e = w->sheet.edit;
    const bool listOnly = ListOnly(w->sheet.TypeOf(e.col, e.row));
    // Copy and cut put the edited text as both the block and the text with headers. Cut then
    // clears the text unless the cell is list-only or the text is already empty.
    if (op != kPaste) {
        if (!hooks.put || !hooks.put(e.text, e.text)) return true;
        if (op == kCopy || listOnly || e.text.empty()) return true;
        e.text.clear(), e.caret = 0, e.replace = false;
        return EditChanged(w);
    }
    std::string text;
    if (listOnly || !hooks.get || !hooks.get(&text)) return true;
    // The view's length of 4 keeps the NUL among the stop characters. When none is found, substr
    // with npos keeps the whole text.
    text = text.substr(0, text.find_first_of(std::string_view("\t\r\n\0", 4)));
    const bool cleared = e.replace && !e.text.empty();
    if (e.replace) e.text.clear(), e.caret = 0, e.replace = false;
    bool typed = false;
    for (std::size_t i = 0; i < text.size();) {
        std::string bytes;
        // Each pasted character goes through Admit as if typed, so refused characters drop out and
        // a mask's literals are inserted.
        if (!Admit(w->sheet, NextCodePoint(text, i), bytes)) continue;
        e.text.insert(e.caret, bytes);
        e.caret += bytes.size();
        typed = true;
    }
    return typed || cleared ? EditChanged(w) : true;
}

// Pastes the text at the block: from its top-left cell, nothing outside it;
// without a selected block, a block of the text's size at the active cell.
bool PasteText(SSWindow* w, const std::string& text) {
    Sheet& s = w->sheet;
    std::vector<std::vector<std::string>> lines;
    // Lines end at CR, LF or CRLF, and fields at Tab: "a\tb\r\nc" gives [[a, b], [c]]. A final
    // line break adds no empty line, and an empty text gives no lines.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string>& fields = lines.emplace_back();
        for (std::size_t f = pos;;) {
            const std::size_t tab = text.find('\t', f);
            if (tab == std::string::npos || tab >= end) {
                fields.push_back(text.substr(f, end - f));
                break;
            }
            fields.push_back(text.substr(f, tab - f));
            f = tab + 1;
        }
        pos = end;
        if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    }
    // Without a block the target runs from the active cell to the grid's end. With a block it
    // starts at its upper left (-1 read as 1) and ends at its lower right, where -1 means the
    // grid's end.
    std::int32_t col = s.activeCol, row = s.activeRow, col2 = s.MaxCols(), row2 = s.MaxRows();
    if (s.hasSelection) {
        const SS_CELLCOORD ul = s.selUL, lr = s.selLR;  // copies: the records are packed
        col = std::max(ul.Col, 1), row = std::max(ul.Row, 1);
        if (lr.Col != -1) col2 = lr.Col;
        if (lr.Row != -1) row2 = lr.Row;
    }
    // The sums are in 64 bits so they cannot overflow near the bounds. Cells outside the target
    // are skipped, and a false write stops the paste.
    for (std::size_t r = 0; r < lines.size() && row + static_cast<std::int64_t>(r) <= row2; ++r)
        for (std::size_t c = 0; c < lines[r].size() && col + static_cast<std::int64_t>(c) <= col2; ++c)
            if (!UserWrite(w, col + static_cast<std::int32_t>(c), row + static_cast<std::int32_t>(r), lines[r][c]))
                return false;
    return true;
}

bool ClipboardKey(SSWindow* w, ClipOp op) {
    Sheet& s = w->sheet;
    // All library clipboard keys do nothing unless SSB_AUTOCLIPBOARD is on. During an edit they
    // act on the edited text instead of the cells.
    if (!s.opt.bools[SSB_AUTOCLIPBOARD]) return true;
    if (s.edit.active) return EditClipboard(w, op);
    ClipboardHooks& hooks = Clipboard();
    if (op == kPaste) {
        std::string text;
        return hooks.get && hooks.get(&text) ? PasteText(w, text) : true;
    }
    std::int32_t col = s.activeCol, row = s.activeRow, col2 = col, row2 = row;
    if (s.hasSelection) col = s.selUL.Col, row = s.selUL.Row, col2 = s.selLR.Col, row2 = s.selLR.Row;
    // ResolveBlock turns -1 corners into real ranges. It also decides whether there is anything to
    // copy.
    if (!hooks.put || !s.ResolveBlock(col, row, col2, row2)) return true;
    const std::string block = TakeBlock(s.ClipOut(col, row, col2, row2));
    // Row 0 of the same columns gives the header line that goes before the block in the second
    // format.
    const std::string headers = TakeBlock(s.ClipOut(col, 0, col2, 0));
    if (!hooks.put(block, headers + block) || op == kCopy) return true;
    // Cut empties each non-empty cell through UserWrite, so each one sends its own SSM_DATACHANGE.
    for (std::int32_t r = row; r <= row2; ++r)
        for (std::int32_t c = col; c <= col2; ++c)
            if (!s.Text(c, r).empty() && !UserWrite(w, c, r, {})) return false;
    return true;
}

}  // namespace

ResizeDrag::Kind ResizeEdgeAt(const SSWindow* w, std::int32_t x, std::int32_t y, std::int32_t& index) {
    const Sheet& s = w->sheet;
    // userResize bit 1 enables column edges within the header row's height, and bit 2 row edges
    // within the header column's width.
    if (w->style & SS_OPT_NORESIZE) return ResizeDrag::None;
    constexpr std::int32_t kGrip = 3;  // pixels on either side of an edge
    std::vector<Span> spans;
    // The nearest edge within the grip.
    auto nearest = [&](std::int32_t v) {
        std::int32_t best = -1, distance = kGrip + 1;
        for (const Span& sp : spans) {
            // Measures the distance to each visible span's far edge. The test `<=` lets a later
            // span win a tie, and index 0 (the header's own edge) never counts. A column spanning
            // 60 with size 64 ends at 124, so x = 122 hits it at distance 2.
            const std::int32_t d = std::abs(v - (sp.start + sp.size));
            if (sp.index >= 1 && d <= distance) best = sp.index, distance = d;
        }
        return best;
    };
    if ((s.opt.userResize & 1) && y >= 0 && y < s.RowPixels(0)) {
        s.VisibleCols(spans);
        if ((index = nearest(x)) >= 1) return ResizeDrag::Col;
    }
    if ((s.opt.userResize & 2) && x >= 0 && x < s.ColPixels(0)) {
        s.VisibleRows(spans);
        if ((index = nearest(y)) >= 1) return ResizeDrag::Row;
    }
    return ResizeDrag::None;
}

bool ShowsButton(const SSWindow* w, std::int32_t col, std::int32_t row) {
    const Sheet& s = w->sheet;
    const std::int32_t mode = s.opt.buttonDrawMode;
    // Mode 0, or bit 16, shows the button in every cell. Otherwise bit 1 shows it on the active
    // cell, bit 2 on the active column and bit 4 on the active row.
    if (mode == 0 || (mode & 16)) return true;
    return ((mode & 1) && col == s.activeCol && row == s.activeRow) || ((mode & 2) && col == s.activeCol) ||
           ((mode & 4) && row == s.activeRow);
}

// Two thirds of the row's height wide (12 pixels at least): a date fits
// beside it in a column of 11 characters.
std::int32_t ButtonLeft(const RECT& cell) {
    const std::int32_t height = cell.bottom - cell.top;
    // The width is max((2h + 2) / 3, min(12, h)), never wider than the cell. A row of 20 gives 14
    // pixels and a row of 9 gives 9.
    return cell.right - std::min(std::max((2 * height + 2) / 3, std::min(12, height)), cell.right - cell.left);
}

LRESULT Input(SSWindow* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The hold keeps the window object for the whole call, since handlers may destroy the window;
    // Alive tells afterwards.
    Hold hold(w);
    // The coordinates are signed 16-bit, so a pointer left of or above the viewport gives negative
    // values.
    const auto x = static_cast<std::int16_t>(lParam & 0xFFFF);
    const auto y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    switch (msg) {
        case WM_PAINT: return w->view && lParam ? w->view->Paint(wParam, *reinterpret_cast<const SS_PAINT*>(lParam)) : 0;
        case WM_ERASEBKGND: return w->view && w->view->Erase(wParam) ? 1 : 0;
        // Mouse moves skip the repaint at the end; MouseMove and DragEdge call Changed themselves
        // when something changed.
        case WM_MOUSEMOVE: MouseMove(w, x, y, wParam); return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return 0;
        case WM_SIZE:
            // The client size is stored for ScrollEnd and the page calculations.
            w->sheet.metrics.clientWidth = static_cast<std::int32_t>(lParam & 0xFFFF);
            w->sheet.metrics.clientHeight = static_cast<std::int32_t>((lParam >> 16) & 0xFFFF);
            break;
        case WM_SETFOCUS: Focus(w, true); break;
        case WM_KILLFOCUS: Focus(w, false); break;
        // The shift state comes in lParam, as SSUserKey sends it.
        case WM_KEYDOWN: Key(w, static_cast<std::uint16_t>(wParam), static_cast<std::uint32_t>(lParam)); break;
        case WM_CHAR: Char(w, static_cast<std::uint32_t>(wParam)); break;
        case WM_LBUTTONDOWN: ButtonDown(w, x, y, wParam); break;
        case WM_LBUTTONUP:
            w->mouseSelecting = false;
            EndResize(w);
            break;
        case WM_LBUTTONDBLCLK: DoubleClick(w, x, y); break;
        case WM_RBUTTONDOWN: RightButton(w, x, y, SS_RBUTTON_DOWN); break;
        case WM_RBUTTONUP: RightButton(w, x, y, SS_RBUTTON_UP); break;
        // The wheel's signed turn is the high word of wParam.
        case WM_MOUSEWHEEL: Wheel(w, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF)); break;
        case WM_MOUSEHWHEEL: WheelSideways(w, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF)); break;
        case WM_VSCROLL:
        case WM_HSCROLL:
            Scroll(w, msg == WM_VSCROLL, static_cast<std::uint16_t>(wParam & 0xFFFF),
                   static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
            break;
        // Unlisted messages return 0 without repainting.
        default: return 0;
    }
    // Every handled input repaints once, unless a handler destroyed the window.
    if (hold.Alive()) Changed(w);
    return 0;
}

bool CalendarDate(SSWindow* w, const std::int32_t* date, bool close, bool pick) {
    Hold hold(w);
    EditSession& e = w->sheet.edit;
    // Returns false only when no calendar is open.
    if (!e.active || !e.calendar) return false;
    if (date) {
        using namespace std::chrono;
        // Month and day are clamped to 1–12 and 1–31 first, so a date of 31/2 marks the last day
        // of February.
        MarkDate(e, year(date[2]) / month(static_cast<unsigned>(std::clamp(date[1], 1, 12))) /
                        day(static_cast<unsigned>(std::clamp(date[0], 1, 31))));
    }
    if (close) CloseCalendar(w, pick);
    Changed(w);
    return true;
}

bool PickItem(SSWindow* w, std::int32_t index) {
    Hold hold(w);
    // Returns false only when no list is open. The pick's own outcome is not reported.
    if (!w->sheet.edit.active || !w->sheet.edit.dropped) return false;
    Pick(w, index);
    return true;
}

std::int32_t ScrollReach(const SSWindow* w, bool vertical) {
    const Sheet& s = w->sheet;
    std::int32_t n = vertical ? s.MaxRows() : s.MaxCols();
    // In virtual mode a virtualMax of zero or more caps the rows.
    if (vertical && s.opt.bools[SSB_VIRTUALMODE] && s.opt.virtualMax >= 0) n = std::min(n, s.opt.virtualMax);
    // Without SSB_SCROLLBARSHOWMAX the bar reaches only the last row or column holding data, or
    // the active one when that is farther, and at least 1. With 500 rows, data up to row 40 and
    // row 55 active, it reaches 55.
    if (!s.opt.bools[SSB_SCROLLBARSHOWMAX]) {
        std::int32_t cols = 0, rows = 0;
        s.DataCount(cols, rows);
        n = std::min(n, std::max({vertical ? rows : cols, vertical ? s.activeRow : s.activeCol, 1}));
    }
    return n;
}

std::int32_t ScrollEnd(const SSWindow* w, bool vertical) {
    const Sheet& s = w->sheet;
    const std::int32_t n = ScrollReach(w, vertical);
    const std::int32_t frozen = vertical ? s.frozenRows : s.frozenCols;
    // `min` is the first index after the frozen ones, but never beyond the reach.
    const std::int32_t min = std::min(frozen + 1, std::max(n, 1));
    const std::int32_t max = std::max(n, min);
    if (!s.opt.bools[SSB_SCROLLBARMAXALIGN]) return max;
    auto pixels = [&](std::int32_t i) -> std::int64_t { return vertical ? s.RowPixels(i) : s.ColPixels(i); };
    // The room beside the headers and the frozen part, filled from the last one back.
    std::int64_t room = (vertical ? s.metrics.clientHeight : s.metrics.clientWidth) - pixels(0);
    for (std::int32_t i = 1; i <= frozen; ++i) room -= pixels(i);
    std::int32_t top = max;
    std::int64_t used = pixels(max);
    while (top - 1 >= min && used + pixels(top - 1) <= room) used += pixels(--top);
    return top;
}

}  // namespace detail

// ---- The input helpers ---------------------------------------------------------------------------

BOOL SSUserFocus(HWND hwnd, BOOL gained) {
    // The input helpers send through SSSendMessage, so a procedure that subclassed the window sees
    // them like the view's messages. They return false only when the handle is no grid window.
    if (!SSIsWindow(hwnd)) return SS_FALSE;
    SSSendMessage(hwnd, gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
    return SS_TRUE;
}

BOOL SSUserKey(HWND hwnd, std::uint16_t vk, std::uint32_t shift) {
    if (!SSIsWindow(hwnd)) return SS_FALSE;
    // The shift state goes in lParam, where Input reads it for Key.
    SSSendMessage(hwnd, WM_KEYDOWN, vk, static_cast<LPARAM>(shift));
    return SS_TRUE;
}

BOOL SSUserCharCode(HWND hwnd, std::uint32_t code) {
    if (!SSIsWindow(hwnd)) return SS_FALSE;
    // The code point goes in wParam and passes through SSM_KEYPRESS like a typed one.
    SSSendMessage(hwnd, WM_CHAR, code, 0);
    return SS_TRUE;
}

// The char goes through unsigned char, so a byte above 0x7F gives code point 0x80–0xFF instead of
// a negative code.
BOOL SSUserChar(HWND hwnd, char ch) { return SSUserCharCode(hwnd, static_cast<unsigned char>(ch)); }

BOOL SSUserType(HWND hwnd, const char* text) {
    if (!SSIsWindow(hwnd) || !text) return SS_FALSE;
    const std::string_view t(text);
    // The text is decoded as UTF-8 and sent one character at a time. Sending stops if a handler
    // destroys the window.
    for (std::size_t i = 0; i < t.size() && SSIsWindow(hwnd);) SSUserCharCode(hwnd, detail::NextCodePoint(t, i));
    return SS_TRUE;
}

void SSSetClipboardHooks(std::function<bool(const std::string& block, const std::string& withHeaders)> put,
                         std::function<bool(std::string* text)> get) {
    // The hooks are replaced for every window at once.
    detail::Clipboard() = {std::move(put), std::move(get)};
}

BOOL SSUserMouse(HWND hwnd, UINT msg, std::int32_t col, std::int32_t row, WPARAM keys) {
    RECT rc;
    // A cell for which SSGetCellRect gives no rectangle sends nothing and returns false.
    if (!SSIsWindow(hwnd) || !SSGetCellRect(hwnd, col, row, &rc)) return SS_FALSE;
    // The message aims at the cell's centre, packed as low and high 16 bits like the view's mouse
    // messages.
    const std::int32_t x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    SSSendMessage(hwnd, msg, keys, static_cast<LPARAM>((x & 0xFFFF) | ((y & 0xFFFF) << 16)));
    return SS_TRUE;
}

BOOL SSUserClick(HWND hwnd, std::int32_t col, std::int32_t row, WPARAM keys) {
    // The press carries MK_LBUTTON and the release does not, as real buttons report.
    if (!SSUserMouse(hwnd, WM_LBUTTONDOWN, col, row, keys | MK_LBUTTON)) return SS_FALSE;
    SSUserMouse(hwnd, WM_LBUTTONUP, col, row, keys);
    return SS_TRUE;
}

BOOL SSUserDoubleClick(HWND hwnd, std::int32_t col, std::int32_t row) {
    if (!SSUserClick(hwnd, col, row)) return SS_FALSE;
    // A click, then the double-click message and a second release, in the order the view sends
    // them.
    SSUserMouse(hwnd, WM_LBUTTONDBLCLK, col, row, MK_LBUTTON);
    SSUserMouse(hwnd, WM_LBUTTONUP, col, row, 0);
    return SS_TRUE;
}

BOOL SSUserRightClick(HWND hwnd, std::int32_t col, std::int32_t row) {
    if (!SSUserMouse(hwnd, WM_RBUTTONDOWN, col, row, 0)) return SS_FALSE;
    SSUserMouse(hwnd, WM_RBUTTONUP, col, row, 0);
    return SS_TRUE;
}

BOOL SSUserSelect(HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) {
    RECT rc;
    // The far cell's rectangle is checked first, so nothing is sent when that cell has none.
    if (!SSIsWindow(hwnd) || !SSGetCellRect(hwnd, col2, row2, &rc)) return SS_FALSE;
    if (!SSUserMouse(hwnd, WM_LBUTTONDOWN, col, row, MK_LBUTTON)) return SS_FALSE;
    // The move carries MK_LBUTTON so that MouseMove extends the block from the pressed cell.
    SSUserMouse(hwnd, WM_MOUSEMOVE, col2, row2, MK_LBUTTON);
    SSUserMouse(hwnd, WM_LBUTTONUP, col2, row2, 0);
    return SS_TRUE;
}

// F4 opens the active cell's calendar or list, as Key handles it.
BOOL SSUserDropDown(HWND hwnd) { return SSUserKey(hwnd, VK_F4); }

BOOL SSUserPickItem(HWND hwnd, std::int32_t index) {
    SSWindow* w = detail::Find(hwnd);
    return w && SSIsWindow(hwnd) && detail::PickItem(w, index) ? SS_TRUE : SS_FALSE;
}

BOOL SSUserScroll(HWND hwnd, BOOL vertical, std::uint16_t code, std::int16_t pos) {
    if (!SSIsWindow(hwnd)) return SS_FALSE;
    // The position is cut to 16 bits in the high word; ThumbPos restores the full value the view
    // stored.
    const WPARAM w = code | (static_cast<WPARAM>(static_cast<std::uint16_t>(pos)) << 16);
    SSSendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, w, 0);
    return SS_TRUE;
}

BOOL SSGetEditText(HWND hwnd, std::string* text, std::size_t* caret) {
    const SSWindow* w = detail::Find(hwnd);
    if (!w || !w->sheet.edit.active) return SS_FALSE;
    if (text) *text = w->sheet.edit.text;
    // The caret is a byte offset into the UTF-8 text.
    if (caret) *caret = w->sheet.edit.caret;
    return SS_TRUE;
}

BOOL SSIsCalendarOpen(HWND hwnd, std::int32_t* day, std::int32_t* month, std::int32_t* year) {
    const SSWindow* w = detail::Find(hwnd);
    // Returns false unless an edit is open with its calendar showing.
    if (!w || !w->sheet.edit.active || !w->sheet.edit.calendar) return SS_FALSE;
    if (day) *day = w->sheet.edit.calDay;
    if (month) *month = w->sheet.edit.calMonth;
    if (year) *year = w->sheet.edit.calYear;
    return SS_TRUE;
}

BOOL SSUserMarkDate(HWND hwnd, std::int32_t day, std::int32_t month, std::int32_t year) {
    SSWindow* w = detail::Find(hwnd);
    const std::int32_t date[3] = {day, month, year};
    // Only marks the date; the calendar stays open and the edited text is unchanged.
    return w && SSIsWindow(hwnd) && detail::CalendarDate(w, date, false, false) ? SS_TRUE : SS_FALSE;
}

BOOL SSUserCloseCalendar(HWND hwnd, BOOL pick) {
    SSWindow* w = detail::Find(hwnd);
    // A nonzero `pick` writes the marked date into the edited text; zero closes the calendar and
    // keeps the text.
    return w && SSIsWindow(hwnd) && detail::CalendarDate(w, nullptr, true, pick != 0) ? SS_TRUE : SS_FALSE;
}

BOOL SSIsDroppedDown(HWND hwnd, std::int32_t* highlight) {
    const SSWindow* w = detail::Find(hwnd);
    // The highlight is -1 when no item is highlighted.
    if (!w || !w->sheet.edit.active || !w->sheet.edit.dropped) return SS_FALSE;
    if (highlight) *highlight = w->sheet.edit.highlight;
    return SS_TRUE;
}

}  // namespace gridlib
