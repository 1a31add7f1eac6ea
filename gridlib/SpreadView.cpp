// The visible grid: the widget, the routing of the user's input to the
// window's procedure, the scroll bars, virtual rows, text tips and the
// system clipboard. The painting of the cells is in ViewPaint.cpp.
#include "gridlib/SpreadView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <utility>

#include "gridlib/UserActions.h"
#include "gridlib/ViewPaint.h"

namespace gridlib {
namespace {

// ---- Drawing contexts: a number for the painter of a paint in progress -----------------------

struct DcEntry {
    // The number that names a paint in progress; the painter pointer is only valid while the
    // DcScope that registered it lives.
    std::uint32_t dc;
    QPainter* painter;
};
// The registry of painters in progress, searched by SSViewPainter; a function-local static, so it
// exists from its first use.
std::vector<DcEntry>& Dcs() {
    static std::vector<DcEntry> dcs;
    return dcs;
}

// Registers a painter under a fresh number for the life of the scope and removes it on
// destruction, so a number sent to the window resolves to a painter only while that paint runs.
class DcScope {
public:
    explicit DcScope(QPainter* p) {
        static std::uint32_t next = 0;
        // The counter wraps past its maximum but skips 0, so 0 never names a painter: after
        // 4294967295 it becomes 0 and is set to 1.
        if (++next == 0) next = 1;
        dc_ = next;
        Dcs().push_back({dc_, p});
    }
    ~DcScope() {
        auto& dcs = Dcs();
        // Removes by number rather than by position, so scopes that end out of order still take
        // out only their own entry.
        dcs.erase(std::remove_if(dcs.begin(), dcs.end(), [&](const DcEntry& e) { return e.dc == dc_; }), dcs.end());
    }
    // Copies are deleted because each copy's destructor would unregister the same number.
    DcScope(const DcScope&) = delete;
    DcScope& operator=(const DcScope&) = delete;
    std::uint32_t Dc() const { return dc_; }

private:
    std::uint32_t dc_;
};

// ---- Input -----------------------------------------------------------------------------------------

std::uint16_t VirtualKey(int key) {
    // Letters and digits map to their uppercase ASCII codes (Key_C gives 'A' + 2 = 'C'); the
    // function keys count up from 0x70, so F5 gives 0x74.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint16_t>(0x70 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        // 0 means the key has no code, and keyPressEvent then sends no key-down message.
        default: return 0;
    }
}

// Shift, Ctrl and Alt become SS_ bits; any other modifier is dropped.
std::uint32_t ShiftFlags(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? SS_SHIFT : 0) | ((m & Qt::ControlModifier) ? SS_CTRL : 0) |
           ((m & Qt::AltModifier) ? SS_ALT : 0);
}

// The buttons held at the time of the event plus Shift and Ctrl; Alt has no bit here.
WPARAM MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    return ((b & Qt::LeftButton) ? MK_LBUTTON : 0) | ((b & Qt::RightButton) ? MK_RBUTTON : 0) |
           ((b & Qt::MiddleButton) ? MK_MBUTTON : 0) | ((m & Qt::ShiftModifier) ? MK_SHIFT : 0) |
           ((m & Qt::ControlModifier) ? MK_CONTROL : 0);
}

// Packs x into the low 16 bits and y into the high 16, each truncated to its low 16 bits, so x =
// -1 becomes 0xFFFF.
LPARAM Point(const QPoint& p) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(p.x()) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(p.y()) & 0xFFFF) << 16));
}

// Rows asked of the application in virtual mode, as runs [first, last].
class RowRuns {
public:
    // upper_bound finds the first run starting after row, so only the run before it can hold row.
    // With runs {1:10, 20:30}, row 25 lands at end(), the previous run is 20:30, and 30 >= 25
    // gives true.
    bool Has(std::int32_t row) const {
        auto it = runs_.upper_bound(row);
        return it != runs_.begin() && std::prev(it)->second >= row;
    }
    // Merges the new range with every overlapping or touching run so the map stays disjoint. With
    // {1:10, 20:30}, Add(11, 19) first joins 1:10 (10 >= 11 - 1), giving 1..19. Then it absorbs
    // 20:30 (20 <= 19 + 1), leaving the single run {1:30}.
    void Add(std::int32_t first, std::int32_t last) {
        auto it = runs_.upper_bound(first);
        if (it != runs_.begin() && std::prev(it)->second >= first - 1) {
            --it;
            first = it->first;
            last = std::max(last, it->second);
            it = runs_.erase(it);
        }
        // Every later run that starts within last + 1 is swallowed, extending last if it reaches
        // further.
        while (it != runs_.end() && it->first <= last + 1) {
            last = std::max(last, it->second);
            it = runs_.erase(it);
        }
        runs_.emplace(first, last);
    }
    void Clear() { runs_.clear(); }

private:
    // Keyed by the first row of a run, mapped to its last row; runs never overlap or touch.
    std::map<std::int32_t, std::int32_t> runs_;
};

}  // namespace

// A linear search; nullptr when the number names no paint in progress, e.g. after its DcScope has
// ended.
QPainter* SSViewPainter(std::uint32_t dc) {
    for (const DcEntry& e : Dcs())
        if (e.dc == dc) return e.painter;
    return nullptr;
}

namespace {
// The clipboard format for the grid's own block data; while empty, only plain text goes to and
// comes from the clipboard.
QString& BlockFormat() {
    static QString format;
    return format;
}
}  // namespace

// Takes effect on the next copy or paste through the hooks that SSUseQtClipboard installs.
void SSSetClipboardBlockFormat(std::string mime) {
    BlockFormat() = QString::fromStdString(mime);
}

QString SSClipboardBlockFormat() {
    return BlockFormat();
}

// Installs a copy hook and a paste hook. Copy puts the block under the block format (when one is
// set) and the text with headers as plain text. Paste prefers the block format over plain text, so
// a copy-paste inside the grid keeps the block's own data.
void SSUseQtClipboard() {
    SSSetClipboardHooks(
        [](const std::string& block, const std::string& withHeaders) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (!clipboard) return false;
            // setMimeData hands the QMimeData to the clipboard, which owns it from then on.
            auto* mime = new QMimeData;
            if (!BlockFormat().isEmpty())
                mime->setData(BlockFormat(), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
            mime->setText(QString::fromUtf8(withHeaders.data(), static_cast<qsizetype>(withHeaders.size())));
            clipboard->setMimeData(mime);
            return true;
        },
        [](std::string* text) {
            const QClipboard* clipboard = QGuiApplication::clipboard();
            const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
            if (!mime) return false;
            // Block data is taken byte for byte, without any text conversion.
            if (!BlockFormat().isEmpty() && mime->hasFormat(BlockFormat())) {
                const QByteArray bytes = mime->data(BlockFormat());
                text->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                return true;
            }
            // Without the block format, plain text is used, converted to UTF-8 by toStdString; a
            // clipboard with neither gives false.
            if (!mime->hasText()) return false;
            *text = mime->text().toStdString();
            return true;
        });
}

// ---- The view's state -----------------------------------------------------------------------------------

struct SpreadView::Impl final : ViewSink {
    // The owning widget, used for its viewport, scroll bars and focus.
    SpreadView* q;
    // The attached window's handle; null when detached, and Send then does nothing.
    HWND hwnd = nullptr;
    ViewPainter painter;
    // painting and loading make Changed ignore changes made during a paint or a virtual-row load.
    // dirty and syncQueued coalesce many changes into one update and one queued Sync.
    bool painting = false, loading = false, dirty = false, syncQueued = false;
    bool missed = false;  // a change or a paint while the redraw switch was off
    int limited = 0;      // changes repaint only what EndLimitedRepaint names
    std::int32_t shownLeft = 0, shownTop = 0;  // the top-left cell at the last sync
    // Rows already requested in virtual mode, so they are never queried again until Attach clears
    // this.
    RowRuns asked;
    std::int32_t virtualEnd = -1;  // the last row the application has (AtBottom), -1 unknown
    // The top row at the previous LoadVisibleRows, which gives the query's direction; 0 before the
    // first load.
    std::int32_t lastTop = 0;
    QLabel* tip = nullptr;
    QTimer tipTimer;
    // The cell whose tip is pending or shown; 0 when there is none.
    std::int32_t tipCol = 0, tipRow = 0;
    // The mouse position where it came to rest, from which the tip is placed.
    QPoint tipMouse;
    ResizeDrag::Kind edge = ResizeDrag::None;  // the edge under the mouse, whose cursor shows

    explicit Impl(SpreadView* view) : q(view), painter(view) {
        tipTimer.setSingleShot(true);
        // The single-shot timer runs FetchTip once the mouse has rested for the tip delay.
        QObject::connect(&tipTimer, &QTimer::timeout, q, [this] { FetchTip(); });
    }
    // Detaching on destruction keeps the window from pointing at a destroyed Impl.
    ~Impl() { Attach(nullptr); }

    // Null when the handle is unknown or the window is being destroyed. Callers check again after
    // each Send or notification, since the window may go away during it.
    SSWindow* Live() const {
        SSWindow* w = detail::Find(hwnd);
        return w && !w->dying ? w : nullptr;
    }

    // Releases the old window only if it still points at this view. It then resets the virtual-row
    // state and the painter's caches, and binds to the new window only when that window is live; a
    // null window leaves the view detached.
    void Attach(HWND window) {
        if (SSWindow* w = Live(); w && w->view == this) w->view = nullptr;
        hwnd = nullptr;
        asked.Clear();
        virtualEnd = -1;
        lastTop = 0;
        painter.Forget();
        SSWindow* w = detail::Find(window);
        if (!w || w->dying) return;
        hwnd = window;
        w->view = this;
    }

    // ---- ViewSink
    void Changed() override {
        // With the redraw switch off, nothing is repainted, but missed is recorded so that
        // RedrawOn repaints later.
        if (painting || loading || limited > 0) return;
        if (SSWindow* w = Live(); w && !w->sheet.opt.bools[SSB_REDRAW]) {
            missed = true;
            return;
        }
        // dirty stays set until paintEvent clears it, so repeated changes ask for one update;
        // likewise one queued Sync serves every change made before it runs.
        if (!dirty) {
            dirty = true;
            q->viewport()->update();
        }
        if (!syncQueued) {
            syncQueued = true;
            QMetaObject::invokeMethod(q, [this] { syncQueued = false; Sync(); }, Qt::QueuedConnection);
        }
    }
    void RedrawOn() override {
        // std::exchange clears the flag and tests its old value in one step.
        if (std::exchange(missed, false)) Changed();
    }
    // Called back from the window's paint message with the number paintEvent registered; false
    // when that number is no longer live. The update rectangle has exclusive right and bottom
    // edges, so {0, 0, 100, 20} becomes the QRect from (0,0) to (99,19).
    bool Paint(WPARAM dc, const SS_PAINT& paint) override {
        QPainter* p = SSViewPainter(static_cast<std::uint32_t>(dc));
        SSWindow* w = Live();
        if (!p || !w) return false;
        const QRect update(QPoint(paint.Update.left, paint.Update.top), QPoint(paint.Update.right - 1, paint.Update.bottom - 1));
        painter.Paint(w, *p, update, static_cast<std::uint32_t>(dc), q->hasFocus());
        return true;
    }
    bool Erase(WPARAM dc) override {
        QPainter* p = SSViewPainter(static_cast<std::uint32_t>(dc));
        SSWindow* w = Live();
        if (!p || !w) return false;
        painter.Erase(w, *p);
        return true;
    }
    // The window is going away, so only the handle is cleared; the window itself is not touched.
    void Detached() override {
        hwnd = nullptr;
        HideTip();
        q->viewport()->update();
    }

    // ---- Messages
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) { return hwnd ? SSSendMessage(hwnd, msg, wParam, lParam) : 0; }

    // The full thumb position is stored on the window while the message is sent, because the
    // message's high word holds only 16 bits: position 70000 travels as 4464. It is cleared
    // afterwards if the window still lives.
    void SendScroll(bool vertical, std::uint16_t code, std::int32_t pos) {
        SSWindow* w = Live();
        if (!w) return;
        w->thumb[vertical ? 1 : 0] = pos;
        Send(vertical ? WM_VSCROLL : WM_HSCROLL, code | (static_cast<WPARAM>(static_cast<std::uint16_t>(pos)) << 16), 0);
        if ((w = Live())) w->thumb[vertical ? 1 : 0].reset();
    }

    // Maps the bar's slider actions to scroll codes; any other action is ignored.
    void BarAction(bool vertical, int action) {
        QScrollBar* bar = vertical ? q->verticalScrollBar() : q->horizontalScrollBar();
        std::uint16_t code;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            // The thumb dragged, else moved by the bar's own wheel or keys: scrolled there.
            case QAbstractSlider::SliderMove: code = bar->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION; break;
            default: return;
        }
        // At actionTriggered the slider position already holds where the action moves to, while
        // the bar's value does not yet.
        SendScroll(vertical, code, bar->sliderPosition());
        if (code == SB_THUMBTRACK) return;  // the thumb stays where the user drags it
        // After any move other than dragging, the thumb snaps to where the grid actually scrolled,
        // since the grid may clamp or refuse the move.
        if (SSWindow* w = Live()) bar->setSliderPosition(vertical ? w->sheet.topRow : w->sheet.leftCol);
    }

    // Ends a drag with the final position, then the end-of-scroll code, then a Sync to refresh the
    // bar's range and value.
    void BarReleased(bool vertical) {
        QScrollBar* bar = vertical ? q->verticalScrollBar() : q->horizontalScrollBar();
        const int pos = bar->sliderPosition();
        SendScroll(vertical, SB_THUMBPOSITION, pos);
        SendScroll(vertical, SB_ENDSCROLL, pos);
        Sync();
    }

    // ---- Scroll bars and metrics, after the grid changed
    void Sync() {
        // Remeasures the fonts, widens the row headers when needed, reports a changed size, hides
        // a tip over scrolled cells and sets both bars. It runs queued after changes, on show, on
        // attach and when a drag ends.
        SSWindow* w = Live();
        if (!w) return;
        Sheet& s = w->sheet;
        // The width unit of the cells' font; rows as high as the tallest of
        // the fonts of all cells, of the data cells and of the headers (as
        // the first of each has it).
        const FontEntry& f = painter.Font(s.Font(SS_ALLCOLS, SS_ALLROWS));
        // The advance of '0' is the width unit, at least 1 so the divisions below never divide by
        // zero.
        const std::int32_t unit = std::max(f.metrics.horizontalAdvance(QLatin1Char('0')), 1);
        // Each row is the font's height plus 4 pixels.
        std::int32_t rowHeight = f.metrics.height() + 4;
        for (const HFONT band : {s.Font(1, 1), s.Font(0, 1), s.Font(1, 0)})
            if (band) rowHeight = std::max(rowHeight, painter.Font(band).metrics.height() + 4);
        // Only on a change are the metrics sent. The row-header width is first rescaled in
        // proportion to the new unit, so a width of 40 with unit 8 becomes 50 with unit 10.
        if (unit != s.metrics.unitWidth || rowHeight != s.metrics.rowHeight) {
            // The row-header column keeps its width in width units.
            s.metrics.rowHeaderWidth = static_cast<std::int32_t>(
                std::lround(static_cast<double>(s.metrics.rowHeaderWidth) * unit / std::max(s.metrics.unitWidth, 1)));
            SSSetMetrics(hwnd, unit, rowHeight);
        }
        // Room for the largest row number.
        if (s.opt.rowHeaderDisplay == SS_HEADERDISPLAY_NUMBERS && s.metrics.rowHeaders) {
            // The highest row number shown, computed in 64 bits: 500 rows starting at 1 give
            // "500".
            const QString widest = QString::number(std::int64_t{s.MaxRows()} + s.opt.startingRow - 1);
            const std::int32_t need = painter.Font(s.Font(0, 1)).metrics.horizontalAdvance(widest) + 8;
            // The needed width is converted to width units; the column only grows here, never
            // shrinks.
            if (s.metrics.rowHeaderWidth < need) SSSetColWidth(hwnd, 0, static_cast<double>(need) / s.metrics.unitWidth);
        }
        const QSize size = q->viewport()->size();
        if (size.width() != s.metrics.clientWidth || size.height() != s.metrics.clientHeight) SendSize();
        // Sending the size can destroy the window, so it is looked up again.
        if (!(w = Live())) return;
        // A text tip does not stay over cells that scrolled away.
        if (s.leftCol != shownLeft || s.topRow != shownTop) {
            shownLeft = s.leftCol, shownTop = s.topRow;
            HideTip();
        }
        SyncBar(w, true);
        SyncBar(w, false);
    }

    // The range starts at the first row or column after the frozen ones, or lower when fewer than
    // that can scroll. With 2 frozen and a reach of 100, min is 3. With a reach of 0, min is
    // min(3, 1) = 1.
    void SyncBar(SSWindow* w, bool vertical) {
        const Sheet& s = w->sheet;
        QScrollBar* bar = vertical ? q->verticalScrollBar() : q->horizontalScrollBar();
        const bool shown = s.opt.bools[vertical ? SSB_VERTSCROLLBAR : SSB_HORZSCROLLBAR] != 0;
        const std::int32_t frozen = vertical ? s.frozenRows : s.frozenCols;
        const std::int32_t first = vertical ? s.topRow : s.leftCol;
        const std::int32_t n = detail::ScrollReach(w, vertical);
        const std::int32_t min = std::min(frozen + 1, std::max(n, 1));
        std::int32_t max = detail::ScrollEnd(w, vertical);
        // max is raised to the current position so setValue below always lies within the range.
        max = std::max(max, first);
        const bool fits = max <= min && first <= min;
        // In extended mode the bar hides when everything fits; otherwise the style's scroll-bar
        // option alone decides.
        const bool visible = shown && !((w->style & SS_OPT_SCROLLBAREXTMODE) && fits);
        // The bar's signals are blocked while it is set from the grid's state, so none of these
        // changes is reported back as a scroll.
        const QSignalBlocker block(bar);
        bar->setRange(min, max);
        if (vertical) {
            bar->setPageStep(s.PageRows());
        } else {
            // The horizontal page step is the number of columns from the left column to the
            // bottom-right cell, at least 1.
            std::int32_t c = 0, r = 0;
            s.BottomRight(c, r);
            bar->setPageStep(std::max(c - s.leftCol, 1));
        }
        // While the user drags the thumb, it is not moved back to the grid's position.
        if (!bar->isSliderDown()) bar->setValue(first);
        const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (vertical && q->verticalScrollBarPolicy() != policy) q->setVerticalScrollBarPolicy(policy);
        if (!vertical && q->horizontalScrollBarPolicy() != policy) q->setHorizontalScrollBarPolicy(policy);
    }

    // Width in the low 16 bits and height in the high 16, each truncated to 16 bits.
    void SendSize() {
        const QSize size = q->viewport()->size();
        Send(WM_SIZE, 0, static_cast<LPARAM>((static_cast<std::uint32_t>(size.width()) & 0xFFFF) |
                                            ((static_cast<std::uint32_t>(size.height()) & 0xFFFF) << 16)));
    }

    // ---- Virtual rows: the rows in sight that were never asked for
    void LoadVisibleRows() {
        // Acts only in virtual mode; the hold lets the loop see whether the window survived each
        // notification.
        SSWindow* w = Live();
        if (!w || !w->sheet.opt.bools[SSB_VIRTUALMODE]) return;
        detail::Hold hold(w);
        const Sheet& s = w->sheet;
        std::vector<Span> rows;
        s.VisibleRows(rows);
        // The query's direction compares the top row with the previous one: from 10 to 15 is down,
        // and an unchanged top or the first load counts as first.
        const std::int16_t direction = lastTop == 0 ? SS_VQUERY_FIRST : s.topRow > lastTop ? SS_VQUERY_DOWN
                                       : s.topRow < lastTop                                 ? SS_VQUERY_UP
                                                                                            : SS_VQUERY_FIRST;
        lastTop = s.topRow;
        // The last row that may be asked for: the sheet's row count, capped by virtualMax when
        // that is not negative.
        std::int32_t last = s.MaxRows();
        if (s.opt.virtualMax >= 0) last = std::min(last, s.opt.virtualMax);
        // While loading is set, the rows the application fills in cause no repaint.
        loading = true;
        for (std::size_t i = 0; i < rows.size() && hold.Alive(); ++i) {
            const std::int32_t first = rows[i].index;
            // Skips header rows, rows past the limit, rows already asked for and rows past a known
            // end of the data.
            if (first < 1 || first > last || asked.Has(first) || (virtualEnd >= 0 && first > virtualEnd)) continue;
            // The run of rows in sight that were not asked for.
            std::size_t j = i;
            while (j + 1 < rows.size() && rows[j + 1].index == rows[j].index + 1 && !asked.Has(rows[j + 1].index)) ++j;
            // A run is asked for whole, at least virtualRows long and never past the limit: rows 5
            // to 8 with virtualRows 20 and a limit of 100 ask for 20 rows, 5 to 24.
            const std::int32_t count = std::min(std::max(rows[j].index - first + 1, w->sheet.opt.virtualRows),
                                                last - first + 1);
            // The rows are marked before the notification, so a load started from inside it does
            // not ask for them again.
            asked.Add(first, first + count - 1);
            SS_QUERYDATA query{first, count, 0, direction, 0, 0};
            // A failed notification ends the loading of all further runs.
            if (!detail::Notify(w, SSM_QUERYDATA, &query)) break;
            const std::int32_t loaded = query.RowsLoaded;  // a copy: the record is packed
            // At the bottom, the data ends after the rows loaded: first 90 with 5 loaded gives 94,
            // and a negative count counts as 0, giving 89.
            if (query.AtBottom) virtualEnd = first + std::max(loaded, 0) - 1;
            // Moves past the run; the loop's ++i steps to the row after it.
            i = j;
        }
        loading = false;
    }

    // ---- Text tips
    void HideTip() {
        // Resetting the cell makes the next rest start the timer again, even over the same cell.
        tipTimer.stop();
        if (tip) tip->hide();
        tipCol = tipRow = 0;
    }

    // Called on moves with no button held. A new cell restarts the timer, while the same cell
    // keeps the pending timer or the shown tip. Header cells and a tip status of 0 hide the tip.
    void MouseRests(const QPoint& pos) {
        SSWindow* w = Live();
        std::int32_t col = 0, row = 0;
        if (!w || w->sheet.opt.tipStatus == 0 || !w->sheet.CellFromPixel(pos.x(), pos.y(), col, row) || col < 1 ||
            row < 1) {
            HideTip();
            return;
        }
        if (col == tipCol && row == tipRow) return;
        HideTip();
        tipCol = col, tipRow = row, tipMouse = pos;
        // A negative delay counts as 0.
        tipTimer.start(std::max(w->sheet.opt.tipDelay, 0));
    }

    // Statuses 3 and 4 show tips only while the view has focus. The notification receives the
    // cell's text and ShowTip set to -1 when that text overflows its cell. ShowTip stays 0 from
    // the zeroed record when the cell has no rectangle.
    void FetchTip() {
        SSWindow* w = Live();
        if (!w || tipCol < 1) return;
        const Sheet& s = w->sheet;
        const std::int16_t status = s.opt.tipStatus;
        if (status == 0 || ((status == 3 || status == 4) && !q->hasFocus())) return;
        detail::Hold hold(w);
        SS_TEXTTIPFETCH fetch{};
        fetch.Col = tipCol, fetch.Row = tipRow;
        const std::string_view text = s.Text(tipCol, tipRow);
        // At most the buffer's size minus one byte is copied, so the zeroed record keeps a
        // terminator.
        const std::size_t n = std::min(text.size(), sizeof fetch.Text - 1);
        std::memcpy(fetch.Text, text.data(), n);
        RECT rc{};
        if (s.CellRect(tipCol, tipRow, rc)) fetch.ShowTip = painter.Overflows(w, tipCol, tipRow, rc) ? -1 : 0;
        if (!detail::Notify(w, SSM_TEXTTIPFETCH, &fetch) || !hold.Alive()) return;
        // strnlen bounds the text in case the application filled the whole buffer without a
        // terminator.
        std::string shown(fetch.Text, strnlen(fetch.Text, sizeof fetch.Text));
        // A text block, when the application supplies one, replaces the buffer's text and is freed
        // here after reading.
        if (fetch.TextBlock) {
            if (const char* p = static_cast<const char*>(GlobalLock(fetch.TextBlock))) shown = p;
            GlobalUnlock(fetch.TextBlock);
            GlobalFree(fetch.TextBlock);
        }
        // No tip when the application cleared ShowTip or the text is empty.
        if (!fetch.ShowTip || shown.empty()) return;
        ShowTip(w, QString::fromStdString(shown), fetch.MultiLine != 0, fetch.TipWidth, status);
    }

    // The label is created once, as a tooltip window child of the view, and reused for every tip
    // after that.
    void ShowTip(SSWindow* w, const QString& text, bool multiLine, std::int16_t width, std::int16_t status) {
        const Sheet& s = w->sheet;
        if (!tip) tip = new QLabel(q, Qt::ToolTip);
        tip->setText(text);
        tip->setWordWrap(multiLine);
        tip->setMargin(2);
        tip->setFont(painter.TipFont(s.opt.tipFont));
        QPalette pal = tip->palette();
        pal.setColor(QPalette::Window, painter.Color(s.opt.tipBack, QPalette::ToolTipBase));
        pal.setColor(QPalette::WindowText, painter.Color(s.opt.tipFore, QPalette::ToolTipText));
        tip->setPalette(pal);
        tip->setAutoFillBackground(true);
        tip->setFrameShape(QFrame::Box);
        // A positive width fixes the tip's width; otherwise the limits are lifted so adjustSize
        // fits the text.
        if (width > 0)
            tip->setFixedWidth(width);
        else
            tip->setMinimumWidth(0), tip->setMaximumWidth(QWIDGETSIZE_MAX);
        tip->adjustSize();
        RECT rc{};
        // By default the tip sits below and right of the mouse; statuses 1 and 3 place it under
        // the cell's left edge instead.
        QPoint at = tipMouse + QPoint(12, 16);
        if ((status == 1 || status == 3) && s.CellRect(tipCol, tipRow, rc)) at = QPoint(rc.left, rc.bottom + 1);
        // The tooltip is a top-level window, so the viewport position is mapped to screen
        // coordinates.
        tip->move(q->viewport()->mapToGlobal(at));
        tip->show();
    }

    // ---- The open calendar: the month arrows, a day, the buttons
    void CalendarClick(const CalendarLayout& l, const QPoint& pos) {
        // The arrows keep the marked day and wrap the month into the year. Month 13 gives (13 +
        // 11) % 12 + 1 = 1 with the year plus one, and month 0 gives 12 with the year minus one.
        if (l.previous.contains(pos) || l.next.contains(pos)) {
            const int month = l.month + (l.next.contains(pos) ? 1 : -1);
            SSUserMarkDate(hwnd, l.marked, (month + 11) % 12 + 1, l.year + (month > 12) - (month < 1));
        } else if (l.ok.contains(pos) || l.cancel.contains(pos)) {
            SSUserCloseCalendar(hwnd, l.ok.contains(pos) ? SS_TRUE : SS_FALSE);
        } else {
            // The day rectangles start at firstDay, so day 1 is days[firstDay]; clicking a day
            // marks it and closes the calendar with SS_TRUE.
            for (int day = 1; day <= l.length; ++day)
                if (l.days[l.firstDay + day - 1].contains(pos)) {
                    SSUserMarkDate(hwnd, day, l.month, l.year);
                    SSUserCloseCalendar(hwnd, SS_TRUE);
                }
        }
    }

    // ---- The open drop-down list
    // Where the list of the edited cell lies and which item it shows first.
    bool ListRect(SSWindow* w, QRect& rect, std::int32_t& first, std::int32_t& shown) {
        // The geometry comes from the painter, the same geometry it draws with, so clicks match
        // what is shown.
        return painter.ListGeometry(w, rect, first, shown);
    }
};

// ---- The widget -------------------------------------------------------------------------------------

SpreadView::SpreadView(HWND window, QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>(this)) {
    // The viewport paints all its own pixels, so Qt fills no background first. Mouse tracking lets
    // moves with no button reach mouseMoveEvent for tips and resize cursors.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    // Both bars start on; SyncBar then sets each policy from the grid's options.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (bool vertical : {true, false}) {
        QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
        // The bars' actions and releases become scroll messages, through BarAction and
        // BarReleased.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, vertical](int action) { d->BarAction(vertical, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, vertical] { d->BarReleased(vertical); });
    }
    // Every view installs the Qt clipboard hooks when it is constructed.
    SSUseQtClipboard();
    SetWindow(window);
}

// Impl's destructor detaches the window.
SpreadView::~SpreadView() = default;

HWND SpreadView::Window() const { return d->hwnd; }

// A null window detaches the view. Otherwise the frame follows the window's border style, and the
// bars, the size and the whole viewport are refreshed.
void SpreadView::SetWindow(HWND window) {
    d->HideTip();
    d->Attach(window);
    SSWindow* w = d->Live();
    if (w) setFrameShape((w->style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    d->Sync();
    d->SendSize();
    viewport()->update();
}

// A counter, so limited repaints can nest.
void SpreadView::BeginLimitedRepaint() { ++d->limited; }

// The counter never drops below zero. With the redraw switch off, the region is not repainted but
// recorded as missed, for RedrawOn.
void SpreadView::EndLimitedRepaint(const QRegion& region) {
    if (d->limited > 0) --d->limited;
    SSWindow* w = d->Live();
    if (region.isEmpty() || !w) return;
    if (!w->sheet.opt.bools[SSB_REDRAW])
        d->missed = true;
    else
        viewport()->update(region);
}

// Clearing dirty lets the next change ask for a new update. Without a window, the viewport is
// filled with the palette's window color.
void SpreadView::paintEvent(QPaintEvent* event) {
    d->dirty = false;
    SSWindow* w = d->Live();
    if (!w) {
        QPainter p(viewport());
        p.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    // missed makes RedrawOn repaint once the switch is back on.
    if (!w->sheet.opt.bools[SSB_REDRAW]) {  // what was shown stays
        d->missed = true;
        return;
    }
    // Rows are loaded before painting so the application fills them first; the load can destroy
    // the window, hence the lookup after it.
    d->LoadVisibleRows();
    if (!(w = d->Live())) return;
    QPainter p(viewport());
    // The number stays registered for the rest of the paint; the window's paint handler passes it
    // back to Paint and Erase.
    const DcScope dc(&p);
    // A few separate rectangles (header cells of a hot track) are painted
    // each for itself, not the cells between them.
    const QRegion& region = event->region();
    std::vector<QRect> rects;
    // Two to four rectangles are painted one by one; a single rectangle or more than four use the
    // bounding rectangle.
    if (region.rectCount() > 1 && region.rectCount() <= 4)
        rects.assign(region.begin(), region.end());
    else
        rects.push_back(event->rect());
    d->painting = true;
    for (const QRect& r : rects) {
        if (!d->Live()) break;
        // Right and bottom become exclusive, the reverse of the conversion in Paint.
        const SS_PAINT paint{dc.Dc(), {r.left(), r.top(), r.right() + 1, r.bottom() + 1}};
        p.setClipRect(r);
        d->painter.SetUpdate(r);
        // Each rectangle is erased, then painted, clipped to itself; the painting flag keeps
        // changes made meanwhile from queuing another update.
        d->Send(WM_ERASEBKGND, dc.Dc(), 0);
        d->Send(WM_PAINT, dc.Dc(), reinterpret_cast<LPARAM>(&paint));
    }
    d->painting = false;
}

// Every resize is reported to the window.
void SpreadView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    d->SendSize();
}

// A font or style change drops the painter's cached fonts, and Changed queues a Sync that
// remeasures rows and widths.
void SpreadView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        d->painter.Forget();
        d->Changed();
    }
}

void SpreadView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    d->Sync();
}

// Whether a typed character goes into a number cell: the one being edited,
// else the active cell, where typing starts an edit.
bool SpreadView::NumberCellTyped() const {
    // The cell's type is the first byte of its type record.
    const SSWindow* w = d->Live();
    if (!w) return false;
    const Sheet& s = w->sheet;
    const std::int32_t col = s.edit.active ? s.edit.col : s.activeCol;
    const std::int32_t row = s.edit.active ? s.edit.row : s.activeRow;
    const auto type = s.TypeOf(col, row).Bytes[0];
    return type == SS_TYPE_FLOAT || type == SS_TYPE_INTEGER;
}

// A mapped key first goes as a key-down. Backtab adds SS_SHIFT even when Shift is not reported, so
// the grid sees Shift+Tab.
void SpreadView::keyPressEvent(QKeyEvent* event) {
    d->HideTip();
    if (!d->hwnd) return;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const std::uint16_t vk = VirtualKey(key);
    const std::uint32_t shift = ShiftFlags(mods) | (key == Qt::Key_Backtab ? SS_SHIFT : 0);
    if (vk) d->Send(WM_KEYDOWN, vk, static_cast<LPARAM>(shift));
    // The characters of the key, as the platform types them.
    std::uint32_t control = 0;
    // Control characters as typed: Backspace 8, Tab 9, Enter 13, Escape 27, and Ctrl with a letter
    // gives 1 to 26 (Ctrl+C gives 3) unless Alt is also held.
    switch (key) {
        case Qt::Key_Backspace: control = 8; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: control = 9; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: control = 13; break;
        case Qt::Key_Escape: control = 27; break;
        default:
            if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
                control = static_cast<std::uint32_t>(key - Qt::Key_A + 1);
            break;
    }
    if (control) {
        d->Send(WM_CHAR, control, 0);
    } else if ((mods & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma) && NumberCellTyped()) {
        d->Send(WM_CHAR, '.', 0);  // the keypad's decimal key, whatever the layout gives
    } else if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // Printable characters only, skipping those below 32 and 127; the handle is checked for
        // each one, since a character can detach the window.
        for (const char32_t c : event->text().toUcs4())
            if (c >= 32 && c != 127 && d->hwnd) d->Send(WM_CHAR, c, 0);
    }
    // Every key is accepted, so none reaches the parent widget.
    event->accept();
}

void SpreadView::mousePressEvent(QMouseEvent* event) {
    d->HideTip();
    SSWindow* w = d->Live();
    if (!w) return;
    const QPoint pos = event->position().toPoint();
    QRect list;
    std::int32_t first = 0, shown = 0;
    if (event->button() == Qt::LeftButton && d->ListRect(w, list, first, shown) && list.contains(pos)) {
        // The item comes from the click's offset below the list's top: top 100, item height 16,
        // first item 3 and y = 135 give (135 - 100 - 1) / 16 = 2, so item 5. The clamp keeps the
        // pick among the shown items.
        const std::int32_t item = first + (pos.y() - list.top() - 1) / std::max(d->painter.ItemHeight(w), 1);
        SSUserPickItem(d->hwnd, std::clamp(item, first, first + shown - 1));
        return;
    }
    CalendarLayout calendar;
    // Clicks on an open calendar are handled here and never reach the window.
    if (event->button() == Qt::LeftButton && d->painter.Calendar(w, calendar) && calendar.frame.contains(pos)) {
        d->CalendarClick(calendar, pos);
        return;
    }
    // At a press, the held buttons include the one just pressed.
    const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
    switch (event->button()) {
        case Qt::LeftButton: d->Send(WM_LBUTTONDOWN, keys, Point(pos)); break;
        case Qt::RightButton: d->Send(WM_RBUTTONDOWN, keys, Point(pos)); break;
        case Qt::MiddleButton: d->Send(WM_MBUTTONDOWN, keys, Point(pos)); break;
        default: break;
    }
}

// At a release, the held buttons no longer include the released one.
void SpreadView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
    switch (event->button()) {
        case Qt::LeftButton: d->Send(WM_LBUTTONUP, keys, Point(pos)); break;
        case Qt::RightButton: d->Send(WM_RBUTTONUP, keys, Point(pos)); break;
        case Qt::MiddleButton: d->Send(WM_MBUTTONUP, keys, Point(pos)); break;
        default: break;
    }
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double-clicks with any button other than the left one count as another press.
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    SSWindow* w = d->Live();
    QRect list;
    std::int32_t first = 0, shown = 0;
    CalendarLayout calendar;
    // A double-click inside the open list or calendar is dropped entirely.
    if (!w || (d->ListRect(w, list, first, shown) && list.contains(event->position().toPoint())) ||
        (d->painter.Calendar(w, calendar) && calendar.frame.contains(event->position().toPoint())))
        return;
    d->Send(WM_LBUTTONDBLCLK, MouseKeys(event->buttons(), event->modifiers()), Point(event->position().toPoint()));
}

void SpreadView::mouseMoveEvent(QMouseEvent* event) {
    SSWindow* w = d->Live();
    if (!w) return;
    const QPoint pos = event->position().toPoint();
    d->Send(WM_MOUSEMOVE, MouseKeys(event->buttons(), event->modifiers()), Point(pos));
    if (!(w = d->Live())) return;
    // The split cursors over a draggable edge; elsewhere the cursor of the
    // widgets around (the control's own, such as its panning cursors).
    std::int32_t index = 0;
    // During a resize drag, the drag's own edge is kept. Otherwise the edge under the mouse is
    // looked up, unless the middle button is held.
    ResizeDrag::Kind edge = w->resize.kind;
    if (edge == ResizeDrag::None && !(event->buttons() & Qt::MiddleButton))
        edge = detail::ResizeEdgeAt(w, pos.x(), pos.y(), index);
    // The cursor is changed only when the edge kind changes.
    if (edge != d->edge) {
        d->edge = edge;
        if (edge == ResizeDrag::None)
            viewport()->unsetCursor();
        else
            viewport()->setCursor(edge == ResizeDrag::Col ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    // Tips follow the mouse only while no button is held.
    if (event->buttons() == Qt::NoButton)
        d->MouseRests(pos);
    else
        d->HideTip();
}

void SpreadView::wheelEvent(QWheelEvent* event) {
    d->HideTip();
    // A horizontal wheel, or the wheel with Shift, scrolls sideways.
    const QPoint delta = event->angleDelta();
    const bool sideways = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    // The turn is clamped to 16 bits and sent in the high word, so a delta of -120 travels as
    // 0xFF88. A horizontal delta takes precedence; with Shift, the vertical delta is sent as a
    // sideways turn.
    const int turn = std::clamp(delta.x() != 0 ? delta.x() : delta.y(), -32768, 32767);
    const WPARAM keys = MouseKeys(event->buttons(), event->modifiers()) |
                        (static_cast<WPARAM>(static_cast<std::uint16_t>(turn)) << 16);
    d->Send(sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, keys, Point(event->position().toPoint()));
    event->accept();
}

void SpreadView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The window learns of the focus change after Qt has done its own handling.
    d->Send(WM_SETFOCUS, 0, 0);
}

void SpreadView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    d->HideTip();
    d->Send(WM_KILLFOCUS, 0, 0);
}

bool SpreadView::viewportEvent(QEvent* event) {
    // The mouse leaving the viewport hides any tip.
    if (event->type() == QEvent::Leave) d->HideTip();
    return QAbstractScrollArea::viewportEvent(event);
}

bool SpreadView::focusNextPrevChild(bool next) {
    // Tab moves between cells while the grid takes it.
    SSWindow* w = d->Live();
    // Returning false keeps Tab in the widget, so keyPressEvent receives it.
    if (w && w->sheet.opt.bools[SSB_PROCESSTAB]) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace gridlib
