// Painting a library window's cells: only the columns and rows in sight and,
// among them, those that meet the update rectangle.
#include "gridlib/ViewPaint.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVarLengthArray>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gridlib/CellRules.h"
#include "gridlib/SpreadView.h"

namespace gridlib {
namespace {

// Library-wide hooks shared by every painter. `font` maps a font handle to a QFont and `picture`
// maps a picture handle to a pixmap. Either may be empty or answer nothing, and then the widget's
// font or the style's own drawing is used. `generation` grows on each SSSetViewResolvers call, so
// painters can tell that their font and text caches were built with older hooks.
struct Resolvers {
    std::function<std::optional<QFont>(HFONT)> font;
    std::function<std::optional<QPixmap>(std::uint32_t)> picture;
    std::uint64_t generation = 1;
};
// A function-local static, so the hooks exist on first use whichever painter or setter calls
// first.
Resolvers& TheResolvers() {
    static Resolvers r;
    return r;
}

// Linear blend of the RGB channels: t = 0 gives a, t = 1 gives b, and 0.3 gives 70% of a and 30%
// of b. Alpha is not blended; the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Takes the explicit length, so a view that is not NUL-terminated and any embedded bytes convert
// exactly.
QString Utf8(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

// A selection edge of -1 stands for the whole axis. selUL.Col == -1 makes whole rows selected, so
// every column matches; selUL.Row == -1 makes whole columns selected. Without a selection, no cell
// is in the block.
bool InBlock(const Sheet& s, std::int32_t col, std::int32_t row) {
    if (!s.hasSelection) return false;
    const bool c = s.selUL.Col == -1 || (col >= s.selUL.Col && col <= s.selLR.Col);
    const bool r = s.selUL.Row == -1 || (row >= s.selUL.Row && row <= s.selLR.Row);
    return c && r;
}

// The alignment of a cell's text: its style's bits, else numbers on the
// right and everything else on the left, centred vertically.
int Alignment(const SS_CELLTYPE& ct, bool header) {
    // The checks run in order and the later bits win. If a style sets both SS_ALIGN_HLEFT and
    // SS_ALIGN_HRIGHT, the text goes right; if it sets both vertical bits, it goes to the bottom.
    // A check box ignores the horizontal bits because CheckBox places its box and caption itself.
    const auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    int h = header ? Qt::AlignHCenter : (ct.Bytes[0] == SS_TYPE_FLOAT || ct.Bytes[0] == SS_TYPE_INTEGER) ? Qt::AlignRight
                                                                                                      : Qt::AlignLeft;
    if (ct.Bytes[0] != SS_TYPE_CHECKBOX) {
        if (style & SS_ALIGN_HLEFT) h = Qt::AlignLeft;
        if (style & SS_ALIGN_HCENTER) h = Qt::AlignHCenter;
        if (style & SS_ALIGN_HRIGHT) h = Qt::AlignRight;
    }
    int v = Qt::AlignVCenter;
    if (style & SS_ALIGN_VTOP) v = Qt::AlignTop;
    if (style & SS_ALIGN_VBOTTOM) v = Qt::AlignBottom;
    return h | v;
}

// A float cell's text with the thousands separator of its format, when its
// style asks for it.
std::string Grouped(const Sheet& s, const SS_CELLTYPE& ct, std::int32_t col, std::int32_t row, std::string_view text) {
    // Groups only the integer part, between an optional leading '-' and the first decimal sign.
    // For "-1234567.89" with decimal sign '.' and separator ',', start = 1 and end = 8. A
    // separator follows each digit that still has a multiple of three digits after it, giving
    // "-1,234,567.89". A zero separator leaves the text as it is.
    const SS_FLOATFORMAT f = rules::NumberFormatOf(ct, s.ContextFor(ct, col, row));
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t end = text.find(f.cDecimalSign, start);
    if (end == std::string_view::npos) end = text.size();
    std::string out(text.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        out += text[i];
        const std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0 && f.cSeparator) out += f.cSeparator;
    }
    out += text.substr(end);
    return out;
}

// Item `index` of a calendar text (a TAB after each item), else `fallback`.
QString CalendarItem(int part, int index, const char* fallback) {
    // For index 2 the loop skips past two TABs. When the text has fewer items, or the item is
    // empty, the fallback is used. The final substr takes everything to the end when no TAB
    // follows the item.
    const std::string text = SSGetCalText(part);
    std::size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        start = text.find('\t', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos || start >= text.size()) return QString::fromLatin1(fallback);
    const std::size_t end = text.find('\t', start);
    const QString item = Utf8(std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
    return item.isEmpty() ? QString::fromLatin1(fallback) : item;
}

// A button caption without its mnemonic marks.
QString Caption(int part, const char* fallback) {
    // Every '&' is removed, so a doubled '&&' also vanishes. An empty text falls back to the given
    // caption.
    QString text = Utf8(SSGetCalText(part));
    text.remove(QLatin1Char('&'));
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// English fallbacks used when SSGetCalText has no item. kDays starts on Sunday, matching
// weekday::c_encoding, where 0 is Sunday.
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// Bumping the generation makes each painter's next Font call drop its cached fonts and prepared
// lines. Those were built from the old font hook, and lines are keyed by font handle.
void SSSetViewResolvers(std::function<std::optional<QFont>(HFONT)> font,
                        std::function<std::optional<QPixmap>(std::uint32_t)> picture) {
    Resolvers& r = TheResolvers();
    r.font = std::move(font);
    r.picture = std::move(picture);
    ++r.generation;
}

// The colours for one Paint call, resolved once from the palette and the sheet options, then
// handed to every helper.
struct ViewPainter::Colours {
    QColor base, text, locked, highlight, highlightText, grid, gray, face, faceText, dark, light;
    Qt::PenStyle gridStyle;
};

// Font entries are kept per handle until the resolver generation changes. At that point prepared
// lines go too, since they were laid out with the old fonts, and the painter's current font is
// marked unknown. A null handle, a missing hook, or a hook that answers nothing all give the
// widget's font. The returned reference lives in fonts_ and is valid only until a clear.
const FontEntry& ViewPainter::Font(HFONT font) {
    if (resolverGeneration_ != TheResolvers().generation) {
        fonts_.clear();
        lines_.clear();
        currentSet_ = false;
        resolverGeneration_ = TheResolvers().generation;
    }
    auto it = fonts_.find(font);
    if (it != fonts_.end()) return it->second;
    QFont f = widget_->font();
    if (font && TheResolvers().font)
        if (const std::optional<QFont> own = TheResolvers().font(font)) f = *own;
    return fonts_.emplace(font, FontEntry{f, QFontMetrics(f, widget_)}).first->second;
}

// An empty face name leaves the widget's font untouched, height included. A negative lfHeight is
// taken by its absolute value as a pixel size, and 0 keeps the widget's size. A weight of 600 or
// more counts as bold.
QFont ViewPainter::TipFont(const SS_LOGFONT& lf) const {
    QFont f = widget_->font();
    const std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    if (face.empty()) return f;
    f.setFamily(QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size())));
    if (lf.lfHeight != 0) f.setPixelSize(std::abs(lf.lfHeight));
    f.setBold(lf.lfWeight >= 600);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

// -1 means "use the palette role given by the caller". Values below -1 carry a system colour index
// in the low byte, and indexes not listed also fall back to the role. Any other value is read as
// red in the low byte, then green, then blue: 0x0000FF gives pure red.
QColor ViewPainter::Color(COLORREF color, QPalette::ColorRole role) const {
    const QPalette& pal = widget_->palette();
    if (color == -1) return pal.color(role);
    const auto u = static_cast<std::uint32_t>(color);
    if (color < -1) {
        // The platform's system colours by index.
        switch (u & 0xFF) {
            case 5: return pal.color(QPalette::Base);
            case 8: return pal.color(QPalette::Text);
            case 11: return pal.color(QPalette::Mid);
            case 12: return pal.color(QPalette::Dark);
            case 13: return pal.color(QPalette::Highlight);
            case 14: return pal.color(QPalette::HighlightedText);
            case 15: return pal.color(QPalette::Button);
            case 16: return pal.color(QPalette::Mid);
            case 17: return pal.color(QPalette::Disabled, QPalette::Text);
            case 18: return pal.color(QPalette::ButtonText);
            case 20: return pal.color(QPalette::Light);
            case 21: return pal.color(QPalette::Shadow);
            case 22: return pal.color(QPalette::Midlight);
            case 23: return pal.color(QPalette::ToolTipText);
            case 24: return pal.color(QPalette::ToolTipBase);
            default: return pal.color(role);
        }
    }
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

// Drops every cache, including the pictures and the list's scroll position. The next paint
// rebuilds them from the current fonts, style and palette.
void ViewPainter::Forget() {
    fonts_.clear();
    lines_.clear();
    pictures_.clear();
    currentSet_ = false;
    listFirst_ = 0;
}

// Renders `draw` once into a transparent pixmap at the device's pixel ratio, so it stays sharp on
// high-DPI screens. Later calls with the same key reuse it. The returned reference points into
// pictures_ and should be drawn before the next Picture call, which may clear the store.
const QPixmap& ViewPainter::Picture(QPainter& p, const std::string& key, QSize size,
                                    const std::function<void(QPainter&, const QRect&)>& draw) {
    constexpr std::size_t kKept = 512;  // more than a screen's sizes and states; then afresh
    // The full key adds the size, the pixel ratio, the style object's address and the palette's
    // cache key. A header at 80x20 on a 2.0 screen therefore never reuses the 1.0 rendering, and a
    // theme change misses the cache instead of showing old colours.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The style and the palette draw it too.
    std::string full = key;
    full += '/' + std::to_string(size.width()) + 'x' + std::to_string(size.height()) + '@' + std::to_string(ratio) + '/' +
            std::to_string(reinterpret_cast<std::uintptr_t>(widget_->style())) + '/' +
            std::to_string(widget_->palette().cacheKey());
    auto it = pictures_.find(full);
    if (it != pictures_.end()) return it->second;
    // Once 512 pictures are kept, the whole store is dropped rather than evicting entries one by
    // one.
    if (pictures_.size() >= kKept) pictures_.clear();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter q(&picture);
        draw(q, QRect(QPoint(0, 0), size));
    }
    return pictures_.emplace(std::move(full), std::move(picture)).first->second;
}

// Skips setFont when the painter already has this handle's font. Anything that sets the painter's
// font directly must clear currentSet_, or a later UseFont would wrongly skip.
void ViewPainter::UseFont(QPainter& p, HFONT font) {
    if (currentSet_ && current_ == font) return;
    p.setFont(Font(font).font);
    current_ = font;
    currentSet_ = true;
}

// Fills the pending update rectangle held in update_ with the palette's base colour; the window
// argument is not used.
void ViewPainter::Erase(SSWindow*, QPainter& p) const { p.fillRect(update_, widget_->palette().color(QPalette::Base)); }

// Paints in layers, so later ones cover earlier ones. First the grey area past the grid, then
// headers and cells meeting `update`, then horizontal and vertical grid lines, then cell borders,
// then the active-cell frame, and last the open drop-down list and calendar, which may overlap
// other cells. The Hold keeps the window usable while owner-draw handlers run.
void ViewPainter::Paint(SSWindow* w, QPainter& p, const QRect& update, std::uint32_t dc, bool focus) {
    detail::Hold hold(w);
    const Sheet& s = w->sheet;
    p.save();
    // A new paint may come with a new QPainter whose font is unknown, so the cached current font
    // is forgotten.
    currentSet_ = false;
    const SheetOptions& o = s.opt;
    Colours c;
    c.base = widget_->palette().color(QPalette::Base);
    c.text = widget_->palette().color(QPalette::Text);
    c.locked = Mix(c.base, widget_->palette().color(QPalette::Button), 0.6);
    c.highlight = widget_->palette().color(QPalette::Highlight);
    c.highlightText = widget_->palette().color(QPalette::HighlightedText);
    c.grid = Color(o.gridColor, QPalette::Mid);
    c.gray = Color(o.grayBack, QPalette::Dark);
    c.face = Color(o.shadowColor, QPalette::Button);
    c.faceText = Color(o.shadowText, QPalette::ButtonText);
    c.dark = Color(o.shadowDark, QPalette::Mid);
    c.light = Color(o.shadowLight, QPalette::Light);
    // gridType bit 1 draws horizontal lines, bit 2 vertical lines, and bit 4 makes them solid
    // instead of dotted. So 7 gives solid lines both ways, and 1 gives dotted horizontal lines
    // only.
    c.gridStyle = (o.gridType & 4) ? Qt::SolidLine : Qt::DotLine;

    std::vector<Span> cols, rows;
    s.VisibleCols(cols);
    s.VisibleRows(rows);
    // right and bottom are where the last visible column and row end. Everything from there to the
    // update rectangle's edge is filled grey. With no visible spans, both are 0 and the whole
    // update area turns grey.
    const std::int32_t right = cols.empty() ? 0 : cols.back().start + cols.back().size;
    const std::int32_t bottom = rows.empty() ? 0 : rows.back().start + rows.back().size;
    // The grey area beyond the last column and row.
    p.fillRect(QRect(right, 0, std::max(update.right() + 1 - right, 0), update.bottom() + 1), c.gray);
    p.fillRect(QRect(0, bottom, right, std::max(update.bottom() + 1 - bottom, 0)), c.gray);

    // Horizontal lines are gathered while rows are walked and drawn in one call afterwards. Each
    // line runs from the first data column's left edge, so it never crosses the row header. Every
    // visible data row adds one, even rows outside the update area; the painter's clip limits what
    // appears.
    QVarLengthArray<QLine, 256> lines;
    const std::int32_t dataLeft = s.ColPixels(0), dataTop = s.RowPixels(0);
    for (const Span& r : rows) {
        if (r.start > update.bottom() || r.start + r.size <= update.top()) continue;
        for (const Span& col : cols) {
            if (col.start > update.right() || col.start + col.size <= update.left()) continue;
            const QRect cell(col.start, r.start, col.size, r.size);
            // Row 0 and column 0 are the headers, and the corner cell is both. They are drawn as
            // bevelled buttons; every other cell goes through Cell.
            if (r.index == 0 || col.index == 0) {
                Header(s, p, c, col.index, r.index, cell);
            } else if (!Cell(w, p, c, col.index, r.index, cell, dc)) {
                p.restore();
                return;  // an owner-draw handler destroyed the window
            }
        }
        if (r.index > 0) lines.append(QLine(dataLeft, r.start + r.size - 1, right - 1, r.start + r.size - 1));
    }
    const bool gridLines = (w->style & SS_OPT_NOGRIDLINES) == 0;
    if (gridLines && (o.gridType & 1)) {
        p.setPen(QPen(c.grid, 1, c.gridStyle));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    if (gridLines && (o.gridType & 2)) {
        // The same array is reused for the vertical lines. Each starts below the header row and
        // runs to the last visible row's bottom.
        lines.clear();
        for (const Span& col : cols)
            if (col.index > 0) lines.append(QLine(col.start + col.size - 1, dataTop, col.start + col.size - 1, bottom - 1));
        p.setPen(QPen(c.grid, 1, c.gridStyle));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    // Borders over the grid lines.
    for (const Span& r : rows) {
        if (r.index == 0 || r.start > update.bottom() || r.start + r.size <= update.top()) continue;
        for (const Span& col : cols) {
            if (col.index == 0 || col.start > update.right() || col.start + col.size <= update.left()) continue;
            // Sides 1, 2, 4 and 8 are the left, right, top and bottom edges, each asked of
            // Sheet::Border separately. Border style 1 draws solid and any other style draws
            // dotted. They are drawn after the grid lines so a border covers the grid line beneath
            // it.
            for (const std::uint16_t side : {1, 2, 4, 8}) {
                std::uint16_t style = 0;
                COLORREF colour = 0;
                if (!s.Border(col.index, r.index, side, style, colour)) continue;
                p.setPen(QPen(Color(colour, QPalette::Text), 1, style == 1 ? Qt::SolidLine : Qt::DotLine));
                const QRect b(col.start, r.start, col.size, r.size);
                if (side == 1) p.drawLine(b.topLeft(), b.bottomLeft());
                if (side == 2) p.drawLine(b.topRight(), b.bottomRight());
                if (side == 4) p.drawLine(b.topLeft(), b.topRight());
                if (side == 8) p.drawLine(b.bottomLeft(), b.bottomRight());
            }
        }
    }
    // The active cell.
    RECT rc;
    // The frame is drawn only for a data cell that CellRect reports in sight. The RECT's right and
    // bottom are exclusive, hence the -1 when converting to a QRect.
    if (s.CellRect(s.activeCol, s.activeRow, rc) && s.IsDataCell(s.activeCol, s.activeRow)) {
        const QRect a(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
        p.setBrush(Qt::NoBrush);
        // While editing, a thin text-coloured outline marks the cell. Otherwise a thicker frame is
        // drawn, in the text colour when the widget has focus and in a darkened grid colour when
        // it does not.
        if (s.edit.active) {
            p.setPen(QPen(c.text, 1));
            p.drawRect(a.adjusted(0, 0, -1, -1));
        } else {
            // Two pixels inside the cell, the same on every side in whole
            // device pixels at any scale (a 2-pixel pen would round 1 on
            // some sides and 2 or 3 on the others, onto the text).
            const QColor frame = focus ? c.text : c.grid.darker(130);
            const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
            // The thickness is two logical pixels, rounded down to whole device pixels and at
            // least one. At ratio 1 it is 2 device pixels, at 1.25 it is 2, and at 1.5 it is 3.
            // Each side is then filled separately at the rounded device edges.
            const int t = std::max(1, static_cast<int>(std::floor(2 * ratio)));
            const int l = qRound(a.left() * ratio), r = qRound((a.right() + 1) * ratio);
            const int top = qRound(a.top() * ratio), b = qRound((a.bottom() + 1) * ratio);
            // Whole device pixels, a little inside so that rounding the
            // scale back takes no pixel beyond them.
            auto side = [&](int x, int y, int width, int height) {
                p.fillRect(QRectF((x + 0.05) / ratio, (y + 0.05) / ratio, (width - 0.1) / ratio, (height - 0.1) / ratio), frame);
            };
            side(l, top, r - l, t);
            side(l, b - t, r - l, t);
            side(l, top, t, b - top);
            side(r - t, top, t, b - top);
        }
    }
    List(w, p, c);
    CalendarBox(w, p, c);
    p.restore();
}

// The bevel is cached per fill and edge colour. Pressed headers blend 45% of the highlight into
// the face and swap the light and dark edges, so they look sunk. Their label is drawn bold with
// drawText directly, bypassing the prepared-line cache.
void ViewPainter::Header(const Sheet& s, QPainter& p, const Colours& c, std::int32_t col, std::int32_t row,
                         const QRect& cell) {
    const SS_CELLTYPE& ct = s.TypeOf(col, row);
    const bool pressed = (SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE) & SS_HEADER_PRESSED) != 0;
    const QColor fill = pressed ? Mix(c.face, c.highlight, 0.45) : c.face;
    const QColor topLeft = pressed ? c.dark : c.light, bottomRight = pressed ? c.light : c.dark;
    const std::string key = "header/" + std::to_string(fill.rgba()) + '/' + std::to_string(topLeft.rgba()) + '/' +
                            std::to_string(bottomRight.rgba());
    p.drawPixmap(cell.topLeft(), Picture(p, key, cell.size(), [&](QPainter& q, const QRect& r) {
        q.fillRect(r, fill);
        q.setPen(topLeft);
        q.drawLine(r.topLeft(), r.topRight());
        q.drawLine(r.topLeft(), r.bottomLeft());
        q.setPen(bottomRight);
        q.drawLine(r.bottomLeft(), r.bottomRight());
        q.drawLine(r.topRight(), r.bottomRight());
    }));
    const std::string_view label = s.Text(col, row);
    if (label.empty()) return;
    const HFONT font = s.Font(col, row);
    UseFont(p, font);
    p.setPen(c.faceText);
    // The label keeps 2 pixels clear on each side, inside the bevel.
    const QRect inner = cell.adjusted(2, 0, -2, 0);
    if (!pressed) return Line(p, inner, Alignment(ct, true), label);
    QFont bold = Font(font).font;
    bold.setBold(true);
    p.setFont(bold);
    // The painter now holds a bold font that is not current_'s entry, so the next UseFont must set
    // the font again.
    currentSet_ = false;
    p.drawText(inner, Alignment(ct, true) | Qt::TextSingleLine, Utf8(label));
}

// Answers false only when the owner-draw handler destroyed the window, which makes Paint stop. A
// locked cell counts only while SSB_PROTECT is on. The block tint is skipped for the active cell,
// and the cell being edited always gets the base colour.
bool ViewPainter::Cell(SSWindow* w, QPainter& p, const Colours& c, std::int32_t col, std::int32_t row,
                       const QRect& cell, std::uint32_t dc) {
    const Sheet& s = w->sheet;
    const SS_CELLTYPE& ct = s.TypeOf(col, row);
    const std::uint8_t type = ct.Bytes[0];
    const auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    const bool active = col == s.activeCol && row == s.activeRow;
    const bool locked = s.opt.bools[SSB_PROTECT] && s.Lock(col, row);
    const bool editing = s.edit.active && s.edit.col == col && s.edit.row == row;
    QColor bg = locked ? c.locked : c.base;
    if (InBlock(s, col, row) && !active) bg = Mix(bg, c.highlight, 0.3);
    if (editing) bg = c.base;
    p.fillRect(cell, bg);
    // The text area keeps 2 pixels on the left and 3 on the right, 1 at the top and 2 at the
    // bottom. That 5-pixel horizontal margin is the one Overflows measures against.
    QRect inner = cell.adjusted(2, 1, -3, -2);
    const HFONT font = s.Font(col, row);
    UseFont(p, font);
    switch (type) {
        case SS_TYPE_CHECKBOX:
            CheckBox(s, p, ct, col, row, inner, active, locked);
            return true;
        case SS_TYPE_OWNERDRAW: {
            // The text is copied so that item.Data stays valid while the owner's handler runs. The
            // clip confines the handler's drawing to the cell, and the painter is restored
            // afterwards, font included, hence the reset of currentSet_.
            const std::string data(s.Text(col, row));
            SS_DRAWITEM item{};
            item.Col = col, item.Row = row, item.DC = dc;
            item.Rect = {cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
            item.Style = style;
            item.Data = data.c_str();
            p.save();
            p.setClipRect(cell, Qt::IntersectClip);
            detail::Hold hold(w);
            detail::Notify(w, SSM_DRAWITEM, &item);
            p.restore();
            currentSet_ = false;
            return hold.Alive();
        }
        case SS_TYPE_COMBOBOX:
        case SS_TYPE_DATE:
            // When ButtonLeft places the button, the text area is narrowed to stop 2 pixels short
            // of it, so text never runs under the button.
            if (detail::ShowsButton(w, col, row)) {
                const RECT r{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
                const QRect button(QPoint(detail::ButtonLeft(r), cell.top()), cell.bottomRight() - QPoint(1, 1));
                ComboButton(p, button);
                inner.setRight(button.left() - 2);
            }
            break;
        default:
            break;
    }
    const int align = Alignment(ct, false);
    // The edited text replaces the cell's value, so a cell in edit shows what is typed, not what
    // is stored.
    if (editing) {
        EditText(s, p, c, inner, align, Font(font).metrics);
        return true;
    }
    const std::string_view text = s.Text(col, row);
    if (text.empty()) return true;
    // Only multi-line edit cells wrap. Everything else goes through Line on one line, and a float
    // cell's text is grouped first when SS_FLOAT_SEPARATOR is set.
    const bool multiLine = type == SS_TYPE_EDIT && (style & SS_EDIT_MULTILINE);
    p.setPen(c.text);
    if (multiLine)
        p.drawText(inner, align | Qt::TextWordWrap, Utf8(text));
    else if (type == SS_TYPE_FLOAT && (style & SS_FLOAT_SEPARATOR))
        Line(p, inner, align, Grouped(s, ct, col, row, text));
    else
        Line(p, inner, align, text);
    return true;
}

// Lays out text once per font handle and text, and caches the result. The key is the raw bytes of
// the current font handle followed by the text, so the same text in two fonts gets two entries.
// Alignment is worked out by hand from the prepared size, since drawStaticText takes only a point.
void ViewPainter::Line(QPainter& p, const QRect& inner, int align, std::string_view text) {
    // A few screens' worth of texts are kept; then the store starts afresh.
    constexpr std::size_t kKept = 4096;
    const int height = Font(current_).metrics.height();  // (before the store is looked into: it may forget)
    std::string key(reinterpret_cast<const char*>(&current_), sizeof current_);
    key += text;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        if (lines_.size() >= kKept) lines_.clear();
        QString shown = Utf8(text);
        // One line, as drawText's single-line mode shows it.
        for (QChar& ch : shown)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) ch = QLatin1Char(' ');
        QStaticText line(shown);
        line.setTextFormat(Qt::PlainText);
        line.prepare(p.transform(), p.font());
        it = lines_.emplace(std::move(key), std::move(line)).first;
    }
    const QStaticText& line = it->second;
    // Vertical placement uses the font's line height, not the prepared text's height. With an
    // inner height of 18 and a line height of 14, centred text starts 2 pixels down.
    const int width = qCeil(line.size().width());
    int x = inner.left(), y = inner.top();
    if (align & Qt::AlignRight)
        x = inner.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - width) / 2;
    if (align & Qt::AlignBottom)
        y = inner.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        y = inner.top() + (inner.height() - height) / 2;
    // The clip is set up only when the text is wider or taller than the area. Text that fits
    // avoids the save and restore.
    const bool cut = width > inner.width() || height > inner.height();
    if (cut) {
        p.save();
        p.setClipRect(inner, Qt::IntersectClip);
    }
    p.drawStaticText(x, y, line);
    if (cut) p.restore();
}

// The stored text "1" means checked and "2" greyed; anything else is unchecked. With
// SS_CHECK_CENTER the box is centred and no caption is drawn. SS_CHECK_LEFTTEXT puts the box at
// the right with the caption before it; otherwise the box comes first and the caption follows 4
// pixels after it.
void ViewPainter::CheckBox(const Sheet& s, QPainter& p, const SS_CELLTYPE& ct, std::int32_t col, std::int32_t row,
                           const QRect& inner, bool active, bool locked) {
    const std::string_view value = s.Text(col, row);
    const bool on = value == "1", grey = value == "2";
    const auto style = SSCellTypeGet<std::int32_t>(ct, SS_CT_STYLE);
    QStyle* qs = widget_->style();
    const int size = std::min(qs->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget_), inner.height());
    const QString caption = Utf8(s.TextRef(SSCellTypeGet<std::uint32_t>(ct, 7)));
    QRect box(0, inner.top() + (inner.height() - size) / 2, size, size);
    QRect text = inner;
    if ((style & SS_CHECK_CENTER) == SS_CHECK_CENTER) {
        box.moveLeft(inner.left() + (inner.width() - size) / 2);
        text = QRect();
    } else if (style & SS_CHECK_LEFTTEXT) {
        box.moveLeft(inner.right() - size);
        text.setRight(box.left() - 4);
    } else {
        box.moveLeft(inner.left());
        text.setLeft(box.right() + 4);
    }
    // Its picture: up or down, with the focus, or disabled.
    const int picture = (on || grey ? 1 : 0) + (locked ? 4 : active && widget_->hasFocus() ? 2 : 0);
    const auto handle = SSCellTypeGet<std::uint32_t>(ct, 11 + 4 * picture);
    std::optional<QPixmap> pixmap;
    if (handle && SSCellTypeGet<std::int16_t>(ct, 35 + 2 * picture) != 0 && TheResolvers().picture)
        pixmap = TheResolvers().picture(handle);
    if (pixmap && !pixmap->isNull()) {
        p.drawPixmap(box, *pixmap);
    } else {
        const QStyle::State state = (locked ? QStyle::State_None : QStyle::State_Enabled) |
                                    (on ? QStyle::State_On : grey ? QStyle::State_NoChange : QStyle::State_Off);
        p.drawPixmap(box.topLeft(), Picture(p, "check/" + std::to_string(state), box.size(), [&](QPainter& q, const QRect& r) {
            QStyleOptionButton opt;
            opt.initFrom(widget_);
            opt.rect = r;
            opt.state = state;
            qs->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &q, widget_);
        }));
    }
    if (!text.isEmpty() && !caption.isEmpty()) {
        p.setPen(widget_->palette().color(QPalette::Text));
        p.drawText(text, ((style & SS_CHECK_LEFTTEXT) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                             Qt::TextSingleLine, caption);
    }
}

void ViewPainter::ComboButton(QPainter& p, const QRect& button) {
    p.drawPixmap(button.topLeft(), Picture(p, "button", button.size(), [&](QPainter& q, const QRect& r) {
        QStyle* qs = widget_->style();
        QStyleOptionButton opt;
        opt.initFrom(widget_);
        opt.rect = r;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        qs->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &q, widget_);
        QStyleOption arrow;
        arrow.initFrom(widget_);
        const int m = std::max(r.width() / 4, 2);
        arrow.rect = r.adjusted(m, m, -m, -m);
        arrow.state = QStyle::State_Enabled;
        qs->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &q, widget_);
    }));
}

void ViewPainter::EditText(const Sheet& s, QPainter& p, const Colours& c, const QRect& inner, int align,
                           const QFontMetrics& fm) {
    const EditSession& e = s.edit;
    const QString all = Utf8(e.text);
    const int width = fm.horizontalAdvance(all);
    const int caret = fm.horizontalAdvance(Utf8(std::string_view(e.text).substr(0, e.caret)));
    int x = inner.left();
    if (width <= inner.width()) {
        if (align & Qt::AlignRight) x = inner.right() + 1 - width;
        if (align & Qt::AlignHCenter) x = inner.left() + (inner.width() - width) / 2;
    } else {
        x = inner.left() + std::min(0, inner.width() - caret - 1);  // the caret stays in sight
    }
    int top = inner.top() + (inner.height() - fm.height()) / 2;
    if (align & Qt::AlignTop) top = inner.top();
    if (align & Qt::AlignBottom) top = inner.bottom() + 1 - fm.height();
    p.save();
    p.setClipRect(inner.adjusted(-1, 0, 1, 0), Qt::IntersectClip);
    p.setPen(c.text);
    if (e.replace && !e.text.empty()) {
        p.fillRect(QRect(x, top, width, fm.height()), c.highlight);
        p.setPen(c.highlightText);
    }
    p.drawText(x, top + fm.ascent(), all);
    p.fillRect(QRect(x + caret, top, 1, fm.height()), c.text);
    p.restore();
}

// Answers false unless the edited cell's list is open and the cell is in sight. The row count is
// the 16-bit value at byte 11, with 8 when it is not positive. Between 1 and that many rows are
// shown, never more than the items. The width is the cell's width or the 16-bit value at byte 15
// times the unit width, whichever is greater.
bool ViewPainter::ListGeometry(SSWindow* w, QRect& rect, std::int32_t& first, std::int32_t& shown) {
    const Sheet& s = w->sheet;
    const EditSession& e = s.edit;
    RECT rc;
    if (!e.active || !e.dropped || !s.CellRect(e.col, e.row, rc)) return false;
    const SS_CELLTYPE& ct = s.TypeOf(e.col, e.row);
    const auto count = static_cast<std::int32_t>(s.Items(e.col, e.row).size());
    std::int32_t maxRows = SSCellTypeGet<std::int16_t>(ct, 11);
    if (maxRows <= 0) maxRows = 8;
    shown = std::max(std::min(count, maxRows), 1);
    const std::int32_t itemHeight = ItemHeight(w);
    const std::int32_t listWidth = SSCellTypeGet<std::int16_t>(ct, 15) * s.metrics.unitWidth;
    const std::int32_t width = std::max(rc.right - rc.left, listWidth);
    const std::int32_t height = shown * itemHeight + 2;
    std::int32_t top = rc.bottom;
    // The list opens below the cell. It opens above only when it would pass the client area's
    // bottom and there is room above.
    if (top + height > s.metrics.clientHeight && rc.top - height >= 0) top = rc.top - height;
    rect = QRect(rc.left, top, width, height);
    // The marked item stays in sight.
    if (e.highlight >= 0 && e.highlight < listFirst_) listFirst_ = e.highlight;
    if (e.highlight >= listFirst_ + shown) listFirst_ = e.highlight - shown + 1;
    listFirst_ = std::clamp(listFirst_, 0, std::max(count - shown, 0));
    first = listFirst_;
    return true;
}

// Draws inside a one-pixel border, with each row ItemHeight(w) tall. The loop also stops at the
// item count, so a list shorter than one row leaves the rest of the box blank.
void ViewPainter::List(SSWindow* w, QPainter& p, const Colours& c) {
    QRect rect;
    std::int32_t first = 0, shown = 0;
    if (!ListGeometry(w, rect, first, shown)) return;
    const Sheet& s = w->sheet;
    const EditSession& e = s.edit;
    const auto& items = s.Items(e.col, e.row);
    p.fillRect(rect, c.base);
    p.setPen(c.text);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    UseFont(p, s.Font(e.col, e.row));
    const std::int32_t h = ItemHeight(w);
    for (std::int32_t i = 0; i < shown && first + i < static_cast<std::int32_t>(items.size()); ++i) {
        const QRect item(rect.left() + 1, rect.top() + 1 + i * h, rect.width() - 2, h);
        const bool marked = first + i == e.highlight;
        if (marked) p.fillRect(item, c.highlight);
        p.setPen(marked ? c.highlightText : c.text);
        p.drawText(item.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   Utf8(items[static_cast<std::size_t>(first + i)]));
    }
}

// Builds the calendar's layout without drawing. Answers false unless the edited cell's calendar is
// open and in sight. A column is as wide as "888" or the widest day name plus 6. The box holds 9
// rows of the sheet's row height: title, day names, six weeks and the buttons.
bool ViewPainter::Calendar(SSWindow* w, CalendarLayout& l) {
    const Sheet& s = w->sheet;
    const EditSession& e = s.edit;
    RECT rc;
    if (!e.active || !e.calendar || !s.CellRect(e.col, e.row, rc)) return false;
    const QFontMetrics& fm = Font(s.Font(e.col, e.row)).metrics;
    int cw = fm.horizontalAdvance(QStringLiteral("888"));
    for (int d = 0; d < 7; ++d) cw = std::max(cw, fm.horizontalAdvance(CalendarItem(0, d, kDays[d])) + 6);
    const int ch = s.metrics.rowHeight;
    const QSize size(7 * cw + 2, 9 * ch + 8);
    int top = rc.bottom;
    if (top + size.height() > s.metrics.clientHeight && rc.top - size.height() >= 0) top = rc.top - size.height();
    // Placed below the cell, or above when it would pass the bottom and fits there. It is shifted
    // left as needed to stay inside the client width, but never past 0.
    const int left = std::max(0, std::min<int>(rc.left, s.metrics.clientWidth - size.width()));
    l.frame = QRect(QPoint(left, top), size);
    const int x = left + 1, y = top + 1;
    l.title = QRect(x + cw, y, 5 * cw, ch);
    l.previous = QRect(x, y, cw, ch);
    l.next = QRect(x + 6 * cw, y, cw, ch);
    for (int d = 0; d < 7; ++d) l.names[d] = QRect(x + d * cw, y + ch, cw, ch);
    using namespace std::chrono;
    const year_month_day first = year(e.calYear) / month(static_cast<unsigned>(e.calMonth)) / 1;
    // c_encoding gives 0 for Sunday, matching the column order of kDays. A month starting on a
    // Wednesday puts day 1 in cell 3, and with 31 days the last lands in cell 33. The latest
    // possible cell, 36, still falls within the 42.
    l.firstDay = static_cast<int>(weekday(sys_days(first)).c_encoding());
    for (int i = 0; i < 42; ++i) l.days[i] = QRect(x + (i % 7) * cw, y + (2 + i / 7) * ch, cw, ch);
    const int buttons = y + 8 * ch + 3;
    l.ok = QRect(x + 2, buttons, size.width() / 2 - 5, ch + 2);
    l.cancel = QRect(x + size.width() / 2 + 1, buttons, size.width() / 2 - 5, ch + 2);
    l.month = e.calMonth, l.year = e.calYear, l.marked = e.calDay;
    l.length = rules::DaysInMonth(e.calMonth, e.calYear);
    return true;
}

// Draws from Calendar's layout: the frame, the arrow cells, the month title and year, the day
// names, then each day of the month at firstDay + day - 1. The marked day is highlighted, and the
// OK and Cancel buttons use the style's panel. Calendar text parts 0 and 3 supply the day and
// month names, and parts 4 and 5 the button captions.
void ViewPainter::CalendarBox(SSWindow* w, QPainter& p, const Colours& c) {
    CalendarLayout l;
    if (!Calendar(w, l)) return;
    const Sheet& s = w->sheet;
    UseFont(p, s.Font(s.edit.col, s.edit.row));
    p.fillRect(l.frame, c.base);
    p.setPen(c.text);
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.frame.adjusted(0, 0, -1, -1));
    p.fillRect(l.previous.united(l.next), c.face);
    p.setPen(c.faceText);
    p.drawText(l.previous, Qt::AlignCenter, QStringLiteral("\u2039"));
    p.drawText(l.next, Qt::AlignCenter, QStringLiteral("\u203A"));
    p.drawText(l.title, Qt::AlignCenter, CalendarItem(3, l.month - 1, kMonths[l.month - 1]) + QLatin1Char(' ') +
                                             QString::number(l.year));
    for (int d = 0; d < 7; ++d) p.drawText(l.names[d], Qt::AlignCenter, CalendarItem(0, d, kDays[d]));
    for (int day = 1; day <= l.length; ++day) {
        const QRect& r = l.days[l.firstDay + day - 1];
        if (day == l.marked) p.fillRect(r, c.highlight);
        p.setPen(day == l.marked ? c.highlightText : c.text);
        p.drawText(r, Qt::AlignCenter, QString::number(day));
    }
    for (const auto& [button, caption] : {std::pair{l.ok, Caption(4, "OK")}, std::pair{l.cancel, Caption(5, "Cancel")}}) {
        QStyleOptionButton opt;
        opt.initFrom(widget_);
        opt.rect = button;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        widget_->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, widget_);
        p.setPen(c.faceText);
        p.drawText(button, Qt::AlignCenter, caption);
    }
}

// True when the cell's text on one line is wider than the cell less the 5 pixels that Cell keeps
// beside the text. A cell 80 pixels wide overflows once its text measures more than 75.
bool ViewPainter::Overflows(SSWindow* w, std::int32_t col, std::int32_t row, const RECT& cell) {
    const Sheet& s = w->sheet;
    const FontEntry& f = Font(s.Font(col, row));
    return f.metrics.horizontalAdvance(Utf8(s.Text(col, row))) > cell.right - cell.left - 5;
}

}  // namespace gridlib
