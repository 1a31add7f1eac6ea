// The painting of a library window's cells in the view (gridlib/SpreadView.h):
// headers, cells by type, grid lines, borders, the selected block, the active
// cell, the edited text and the open drop-down list. Internal to the library.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gridlib/Window.h"

class QPainter;
class QWidget;

namespace gridlib {

struct FontEntry {
    QFont font;
    QFontMetrics metrics;
};

// The open calendar of the edited date cell, in client pixels.
struct CalendarLayout {
    QRect frame, title, previous, next, ok, cancel;
    QRect names[7];   // the days' short names, Sunday first
    QRect days[42];   // six weeks from the Sunday before the month's first day
    int firstDay = 0; // the index of the month's first day in `days`
    int month = 0, year = 0, marked = 0, length = 0;
};

class ViewPainter {
public:
    explicit ViewPainter(QWidget* widget) : widget_(widget) {}

    // The font of a font number (the widget's own for 0 or an unknown one).
    const FontEntry& Font(HFONT font);
    QFont TipFont(const SS_LOGFONT& font) const;
    // A colour of the library (RGB, or a system colour below -1); -1 gives
    // the palette's colour of `role`.
    QColor Color(COLORREF color, QPalette::ColorRole role) const;
    // Forgets the fonts (the widget's font or the resolvers changed) and the
    // list's scrolling.
    void Forget();

    void SetUpdate(const QRect& update) { update_ = update; }
    void Erase(SSWindow* w, QPainter& p) const;
    void Paint(SSWindow* w, QPainter& p, const QRect& update, std::uint32_t dc, bool focus);

    // Whether the cell's text is wider than the cell.
    bool Overflows(SSWindow* w, std::int32_t col, std::int32_t row, const RECT& cell);
    // The open list of the edited drop-down cell: its rectangle in the
    // client area, its first item in sight and how many are in sight.
    bool ListGeometry(SSWindow* w, QRect& rect, std::int32_t& first, std::int32_t& shown);
    std::int32_t ItemHeight(const SSWindow* w) const { return w->sheet.metrics.rowHeight; }
    bool Calendar(SSWindow* w, CalendarLayout& layout);

private:
    struct Colours;
    void Header(const Sheet& s, QPainter& p, const Colours& c, std::int32_t col, std::int32_t row, const QRect& cell);
    bool Cell(SSWindow* w, QPainter& p, const Colours& c, std::int32_t col, std::int32_t row, const QRect& cell,
              std::uint32_t dc);
    void CheckBox(const Sheet& s, QPainter& p, const SS_CELLTYPE& ct, std::int32_t col, std::int32_t row,
                  const QRect& inner, bool active, bool locked);
    void ComboButton(QPainter& p, const QRect& button);
    void EditText(const Sheet& s, QPainter& p, const Colours& c, const QRect& inner, int align, const QFontMetrics& fm);
    // One line of a cell's text (UTF-8) in the painter's font, aligned in
    // `inner` and cut at its edges, as drawText does; laid out once and kept
    // while the same text comes back in the same font.
    void Line(QPainter& p, const QRect& inner, int align, std::string_view text);
    void List(SSWindow* w, QPainter& p, const Colours& c);
    void CalendarBox(SSWindow* w, QPainter& p, const Colours& c);
    void UseFont(QPainter& p, HFONT font);
    // A picture drawn once by `draw` (on a transparent ground, in the
    // painter's pixel ratio) and kept under `key`, the size and the pixel
    // ratio: the style's check boxes, drop-down buttons and header cells.
    const QPixmap& Picture(QPainter& p, const std::string& key, QSize size,
                           const std::function<void(QPainter&, const QRect&)>& draw);

    QWidget* widget_;
    std::unordered_map<HFONT, FontEntry> fonts_;
    std::unordered_map<std::string, QStaticText> lines_;  // by font and text
    std::unordered_map<std::string, QPixmap> pictures_;
    std::uint64_t resolverGeneration_ = 0;
    QRect update_;
    std::int32_t listFirst_ = 0;
    HFONT current_ = 0;
    bool currentSet_ = false;
};

}  // namespace gridlib
