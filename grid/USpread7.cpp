// The grid control's life: construction, its library window (creation,
// subclassing, destruction with the save-and-restore round trip), the
// dispatch of the window's messages, the library defaults, the update batch,
// the three sub-objects, the calendar texts and the error routine.
#include "grid/USpread7.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QResizeEvent>
#include <limits>

#include "common/ResStrings.h"
#include "common/TextCore.h"
#include "common/Tools32.h"
#include "grid/SpreadStream.h"
#include "gridlib/SpreadView.h"
#include "platform/Application.h"
#include "platform/Locale.h"

namespace trev {

using namespace gridlib;

namespace {

// The platform's system colour of an index (its RGB value as 0x00BBGGRR),
// from the desktop's palette.
TColor SysColor(int index) {
    // Entry n is the palette role used for system colour n; the table has 31 entries (0 to 30),
    // and entry 25 has no role.
    static constexpr QPalette::ColorRole kRoles[] = {
        QPalette::Mid,          QPalette::Dark,         QPalette::Highlight,   QPalette::Mid,
        QPalette::Window,       QPalette::Base,         QPalette::Shadow,      QPalette::WindowText,
        QPalette::Text,         QPalette::HighlightedText, QPalette::Window,   QPalette::Window,
        QPalette::Mid,          QPalette::Highlight,    QPalette::HighlightedText, QPalette::Button,
        QPalette::Dark,         QPalette::PlaceholderText, QPalette::ButtonText, QPalette::WindowText,
        QPalette::Light,        QPalette::Shadow,       QPalette::Midlight,    QPalette::ToolTipText,
        QPalette::ToolTipBase,  QPalette::NoRole,       QPalette::Link,        QPalette::Highlight,
        QPalette::Mid,          QPalette::Highlight,    QPalette::Window,
    };
    // An index outside the table, or one whose entry has no role, yields 0, which is black.
    if (index < 0 || index >= static_cast<int>(std::size(kRoles)) || kRoles[index] == QPalette::NoRole) return 0;
    // Reads the colour of the role from the application palette's Active group.
    const QColor c = QGuiApplication::palette().color(QPalette::Active, kRoles[index]);
    // Red goes in the low byte, then green, then blue: red 0x11, green 0x22 and blue 0x33 give
    // 0x00332211.
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

// ---- Errors and colours ------------------------------------------------------------------------------------

void DatabaseError(const std::string& message, const QObject* component) {
    // When the object has a name, the name and ": " are put in front of the text: object "grid1"
    // and message "bad" give "grid1: bad"; a null or unnamed object throws the bare message.
    if (component && !component->objectName().isEmpty())
        throw EDatabaseError(component->objectName().toStdString() + ": " + message);
    throw EDatabaseError(message);
}

// Replaces each "%s" with the next argument in order, "Field %s" with {"A"} becoming "Field A"; a
// "%s" beyond the arguments becomes nothing, and any other '%' is copied as is. It never returns,
// because DatabaseError always throws.
void DatabaseErrorFmt(const std::string& message, const std::vector<std::string>& args, const QObject* component) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        // Checking i + 1 first makes a '%' at the end of the text copy literally instead of
        // reading past the end.
        if (message[i] == '%' && i + 1 < message.size() && message[i + 1] == 's') {
            if (next < args.size()) text += args[next++];
            // Skips the 's' of the "%s" just replaced.
            ++i;
        } else {
            text += message[i];
        }
    }
    DatabaseError(text, component);
}

// Only values below -1 are system colours and are resolved through the palette; -1 and any
// non-negative RGB value pass through unchanged.
TColor ColorToSpread(TColor color) { return color < -1 ? SysColor(color & 0xFF) : color; }

// ---- Construction and destruction ------------------------------------------------------------------------

TCustomFSpread::TCustomFSpread(QWidget* parent)
    : QWidget(parent), FHeaderDisplay(*this), FColumns(*this), FGrid(*this), FSheets(*this, font()) {
    // Sets up the library before any window can be asked for; the window itself is made lazily by
    // Handle().
    InitSpreadLibrary();
    // Gives the widget its initial size of 185 × 105.
    resize(185, 105);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    // The header and cell fonts start as copies of the widget's Arial font.
    FFontHeaders = font();
    FFontCells = font();
    // The calendar texts come from the user's locale, which is read once, at construction.
    InitCalendarTexts();
}

TCustomFSpread::~TCustomFSpread() {
    // The window exists only if Handle() was ever called with success; the row buffer, if one was
    // allocated, is released here.
    if (FHandle) SSDestroyWindow(FHandle);
    if (RowBuffer) GlobalFree(RowBuffer);
}

// ---- The library window --------------------------------------------------------------------------------------

HWND TCustomFSpread::Handle() {
    // The window is created on first use; if creation fails, this returns null and the next call
    // tries again.
    if (!FHandle) CreateWnd();
    return FHandle;
}

void TCustomFSpread::CreateParams(TCreateParams& params) {
    SpreadSheetProc(nullptr, 0, 0, 0);
    // The style is the border bit plus the option bits: for example, a single border with
    // {opRESTRICTROWS, opLOCKDOC} adds WS_BORDER | 0x9.
    if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
    params.Style |= FOptions.Bits();
}

void TCustomFSpread::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    FHandle = SSCreateWindow(params.Style);
    // With no window there is nothing to subclass or replay; FHandle stays null.
    if (!FHandle) return;
    // An error that a handler lets through ends the handling of that
    // message only: the application shows it.
    FDefaultProc = SSSubclassWindow(FHandle, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Result starts at 0, and that is what the library receives unless the handler sets
        // another value.
        TMessage m{msg, wParam, lParam, 0};
        try {
            Dispatch(m);
        } catch (const std::exception& e) {
            // Catching here keeps the exception from unwinding into the library's message loop;
            // Result keeps whatever the handler had set before it threw.
            HandleException(e.what());
        }
        return m.Result;
    });
    // The new window takes the widget's current size; later resizes follow through resizeEvent.
    SSSetClientSize(FHandle, width(), height());
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    // SavedState is filled only by DestroyWnd, so a replay happens only when a destroyed window is
    // re-created.
    if (SavedState) {
        // The column objects live on (callers keep references to them):
        // the replay applies them to the new window.
        Restoring = true;
        try {
            TSpreadStreamer::ReadState(*this, *SavedState);
            // Cleared only after a successful replay; if the replay throws, SavedState is kept,
            // Restoring is reset and the exception goes on to the caller.
            SavedState.reset();
            // Applies the widget's font again once the replay is done.
            setFont(font());
        } catch (...) {
            Restoring = false;
            throw;
        }
        Restoring = false;
        // The redraw message of a batch closed just before the re-creation
        // went to the old window, and the replay wrote the redraw that the
        // batch had turned off.
        if (RedrawPosted && UpdateCount == 0) SSSetBool(FHandle, SSB_REDRAW, LibTrue);
        // Cleared either way: any redraw still pending has now been handled or belongs to the old
        // window.
        RedrawPosted = false;
    }
    InitSpread();
    // The view is made in showEvent, so one that already exists must be pointed at the replacement
    // window.
    if (FView) FView->SetWindow(FHandle);
}

void TCustomFSpread::DestroyWnd() {
    // The properties and columns are captured before the window goes, so that CreateWnd can replay
    // them into the new one.
    SavedState = TSpreadStreamer::WriteState(*this);
    SSDestroyWindow(FHandle);
    FHandle = nullptr;
    // With no default procedure, DefaultHandler does nothing until a new window is subclassed.
    FDefaultProc = nullptr;
}

void TCustomFSpread::RecreateWnd() {
    // Without a window there is nothing to re-create; the next Handle() call builds one from the
    // current properties.
    if (!FHandle) return;
    DestroyWnd();
    CreateWnd();
}

void TCustomFSpread::showEvent(QShowEvent* event) {
    // The window must exist before MakeView builds the view on it.
    Handle();
    MakeView();
    QWidget::showEvent(event);
}

void TCustomFSpread::resizeEvent(QResizeEvent* event) {
    // Keeps the library's client size equal to the widget's new size.
    if (FHandle) SSSetClientSize(FHandle, event->size().width(), event->size().height());
    if (FView) FView->setGeometry(rect());  // the view gives the library its own client size
    QWidget::resizeEvent(event);
}

void TCustomFSpread::InitSpread() {
    if (!FHandle) return;
    // These defaults are written every time a window is created, including after a replay.
    SSSetGrayAreaColor(FHandle, 0xFFFFFF, static_cast<COLORREF>(0x8000000Bu));
    SSSetGridColor(FHandle, 0xC0C0C0);
    SSSetAppearance(FHandle, apFlat);
    SSSetEditEnterAction(FHandle, eaENTERACTION_SAME);
    // Gives every cell (all columns, all rows) the widget's font.
    SSSetFont(FHandle, SS_ALLCOLS, SS_ALLROWS, SpreadFontHandle(font()), LibFalse);
    SSSetButtonDrawMode(FHandle, 1);  // bdmCURRENTCELL
}

// ---- Messages --------------------------------------------------------------------------------------------

void TCustomFSpread::Dispatch(TMessage& message) {
    // Each message in the list goes only to its own handler; any other message is first offered to
    // SSMNotification and reaches the library's procedure only when that returns false.
    switch (message.Msg) {
        case SSM_QUERYDATA: SSMQueryData(message); break;
        case WM_CLEARBELOWDATA:
            // Result is set to 0 before the clearing runs, so it stays 0 even if ClearBelowData
            // throws.
            message.Result = 0;
            ClearBelowData();
            break;
        case WM_REDRAWON: WMRedrawOn(message); break;
        case WM_PENDINGMESSAGE: WMPendingMessage(message); break;
        case WM_PAINT: WMPaint(message); break;
        case WM_ERASEBKGND: WMEraseBkgnd(message); break;
        case WM_VSCROLL: WMVScroll(message); break;
        case WM_HSCROLL: WMHScroll(message); break;
        case CN_VSCROLL: CNVScroll(message); break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: MouseMessage(message); break;
        case WM_COMMAND: WMCommand(message); break;
        case WM_SIZE: WMSize(message); break;
        case WM_CHAR: WMChar(message); break;
        default:
            if (!SSMNotification(message)) DefaultHandler(message);
            break;
    }
}

void TCustomFSpread::DefaultHandler(TMessage& message) {
    // Copied before the call; with no window FDefaultProc is null and Result is left as it was.
    const WindowProc proc = FDefaultProc;
    if (proc) message.Result = proc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TCustomFSpread::WMRedrawOn(TMessage&) {
    // Runs when the message posted by EndUpdate arrives; clearing the flag first tells CreateWnd
    // that the redraw has already been restored.
    RedrawPosted = false;
    SSSetBool(FHandle, SSB_REDRAW, LibTrue);
}

void TCustomFSpread::WMPendingMessage(TMessage&) {
    // Shows PendingMessageText in a message box titled with the application's name, as a modal
    // dialog, while this message is being handled.
    QMessageBox::information(this, QCoreApplication::applicationName(), QString::fromStdString(PendingMessageText));
}

// ---- Update batch --------------------------------------------------------------------------------------

void TCustomFSpread::BeginUpdate() {
    // Only the step from 0 to 1 turns redraw off, and nested calls just count; the count stops
    // rising at the 32-bit maximum. Handle() creates the window if it does not exist yet.
    if (UpdateCount < std::numeric_limits<std::int32_t>::max() && ++UpdateCount == 1)
        SSSetBool(Handle(), SSB_REDRAW, LibFalse);
}

void TCustomFSpread::EndUpdate() {
    // Extra calls at 0 are ignored. Begin, Begin, End, End turns redraw off once and posts one
    // WM_REDRAWON, so redraw resumes only when that message is handled; RedrawPosted lets
    // CreateWnd restore redraw itself if the window is replaced first.
    if (UpdateCount > 0 && --UpdateCount == 0) {
        SSPostMessage(Handle(), WM_REDRAWON, 0, 0);
        RedrawPosted = true;
    }
}

// ---- Calendar texts ------------------------------------------------------------------------------------

void TCustomFSpread::InitCalendarTexts() {
    const TLocaleSettings& locale = UserLocale();
    std::string shortDays, longDays, shortMonths, longMonths;
    for (int d = 0; d < 7; ++d) {
        // Every name is followed by a tab, the last one included, so the seven day names give
        // seven tabs.
        shortDays += locale.ShortDayNames[d] + '\t';
        longDays += locale.LongDayNames[d] + '\t';
    }
    for (int m = 0; m < 12; ++m) {
        shortMonths += locale.ShortMonthNames[m] + '\t';
        longMonths += locale.LongMonthNames[m] + '\t';
    }
    // The resource holds the OK and Cancel captions of the calendar as tab-separated fields 1 and
    // 2.
    const std::string buttons = ResStr("SBoutonsCalendrier");
    // Each part holds at most 100 characters (the long month names 200, the
    // captions 50).
    SetCalText(Utf8Left(shortDays, 100).c_str(), Utf8Left(longDays, 100).c_str(), Utf8Left(shortMonths, 100).c_str(),
               Utf8Left(longMonths, 200).c_str(), Utf8Left(ExtractField(1, '\t', buttons), 50).c_str(),
               Utf8Left(ExtractField(2, '\t', buttons), 50).c_str());
}

void TCustomFSpread::SetCalText(const char* ShortDays, const char* LongDays, const char* ShortMonths,
                                const char* LongMonths, const char* OkText, const char* CancelText) {
    // The library call takes no window handle.
    SSSetCalText(ShortDays, LongDays, ShortMonths, LongMonths, OkText, CancelText);
}

// ---- Column identifiers ------------------------------------------------------------------------------

std::string TCustomFSpread::GetColID(std::int32_t Col) {
    // The zero-filled 256-byte buffer receives the identifier.
    char buffer[256] = {};
    const std::int32_t n = SSGetColID(Handle(), Col, buffer);
    // Only the low 16 bits of the result are read, as a signed count; zero or negative gives an
    // empty string.
    return static_cast<std::int16_t>(n) > 0 ? std::string(buffer) : std::string();
}

std::int32_t TCustomFSpread::ColFromID(const std::string& ColID) {
    // A negative result means that no column has this identifier; DatabaseErrorFmt then throws,
    // with the identifier put into the message, so a return always gives a column of 0 or more.
    const std::int32_t col = SSGetColFromID(Handle(), ColID.c_str());
    if (col < 0) DatabaseErrorFmt(ResStr("SChampNonTrouve"), {ColID}, this);
    return col;
}

// ---- Sub-objects -------------------------------------------------------------------------------------

TColumDisplay THeaderDisplay::Col() const { return static_cast<TColumDisplay>(SSGetColHeaderDisplay(FGrid.Handle())); }
void THeaderDisplay::SetCol(TColumDisplay value) { SSSetColHeaderDisplay(FGrid.Handle(), value); }
TColumDisplay THeaderDisplay::Row() const { return static_cast<TColumDisplay>(SSGetRowHeaderDisplay(FGrid.Handle())); }
void THeaderDisplay::SetRow(TColumDisplay value) { SSSetRowHeaderDisplay(FGrid.Handle(), value); }

// Only the three low bits are kept: a library value of 0x5 gives {gtHorizontal, gtSOLID}.
TGridStyleSet TGrid::Style() const { return TGridStyleSet::FromBits(SSGetGridType(FGrid.Handle()) & 0x7); }
void TGrid::SetStyle(TGridStyleSet value) { SSSetGridType(FGrid.Handle(), value.Bits() & 0x7); }
TColor TGrid::Color() const { return SSGetGridColor(FGrid.Handle()); }
void TGrid::SetColor(TColor value) { SSSetGridColor(FGrid.Handle(), value); }
TGridBackColorStyle TGrid::BackColorStyle() const {
    return static_cast<TGridBackColorStyle>(SSGetBackColorStyle(FGrid.Handle()));
}
void TGrid::SetBackColorStyle(TGridBackColorStyle value) { SSSetBackColorStyle(FGrid.Handle(), value); }

// Only the background part of the grey-area colour pair is returned.
TColor TGrid::GrayAreaBackColor() const {
    COLORREF back = 0, fore = 0;
    SSGetGrayAreaColor(FGrid.Handle(), &back, &fore);
    return back;
}
// Reads the current pair first, so that the foreground colour is written back unchanged; the new
// background goes through ColorToSpread, so a system colour becomes its RGB value.
void TGrid::SetGrayAreaBackColor(TColor value) {
    const HWND w = FGrid.Handle();
    COLORREF back = 0, fore = 0;
    SSGetGrayAreaColor(w, &back, &fore);
    SSSetGrayAreaColor(w, ColorToSpread(value), fore);
}

// which indexes a four-entry array, so it must be one of shColor, shText, shDark and shLight.
TColor TGrid::Shadow(TShadow which) const {
    COLORREF c[4] = {};
    SSGetShadowColor(FGrid.Handle(), &c[shColor], &c[shText], &c[shDark], &c[shLight]);
    return c[which];
}
// Read, change one, write all four: the other three shadow colours are written back as the library
// gave them.
void TGrid::SetShadow(TShadow which, TColor value) {
    const HWND w = FGrid.Handle();
    COLORREF c[4] = {};
    SSGetShadowColor(w, &c[shColor], &c[shText], &c[shDark], &c[shLight]);
    c[which] = ColorToSpread(value);
    SSSetShadowColor(w, c[shColor], c[shText], c[shDark], c[shLight]);
}
TColor TGrid::ShadowColor() const { return Shadow(shColor); }
void TGrid::SetShadowColor(TColor value) { SetShadow(shColor, value); }
TColor TGrid::ShadowText() const { return Shadow(shText); }
void TGrid::SetShadowText(TColor value) { SetShadow(shText, value); }
TColor TGrid::ShadowDark() const { return Shadow(shDark); }
void TGrid::SetShadowDark(TColor value) { SetShadow(shDark, value); }
TColor TGrid::ShadowLight() const { return Shadow(shLight); }
void TGrid::SetShadowLight(TColor value) { SetShadow(shLight, value); }

// The library returns both starting numbers at once; col picks the column number, otherwise the
// row number.
std::int32_t TGrid::Starting(bool col) const {
    std::int32_t c = 0, r = 0;
    SSGetStartingNumbers(FGrid.Handle(), &c, &r);
    return col ? c : r;
}
// Same read-modify-write: only the chosen number changes, and both numbers are written back.
void TGrid::SetStarting(bool col, std::int32_t value) {
    const HWND w = FGrid.Handle();
    std::int32_t c = 0, r = 0;
    SSGetStartingNumbers(w, &c, &r);
    (col ? c : r) = value;
    SSSetStartingNumbers(w, c, r);
}

// The library's count is cut to 8 bits.
std::uint8_t TSheets::SheetCount() const { return static_cast<std::uint8_t>(SSGetSheetCount(FGrid.Handle())); }
void TSheets::SetSheetCount(std::uint8_t value) { SSSetSheetCount(FGrid.Handle(), value); }
std::uint8_t TSheets::ActiveSheet() const { return static_cast<std::uint8_t>(SSGetActiveSheet(FGrid.Handle())); }
// Passes the same sheet number to both library calls, SSSetActiveSheet and then SSSetSheet.
void TSheets::SetActiveSheet(std::uint8_t value) {
    const HWND w = FGrid.Handle();
    SSSetActiveSheet(w, value);
    SSSetSheet(w, value);
}
std::uint8_t TSheets::TabStripLeftSheet() const {
    return static_cast<std::uint8_t>(SSGetTabStripLeftSheet(FGrid.Handle()));
}
void TSheets::SetTabStripLeftSheet(std::uint8_t value) { SSSetTabStripLeftSheet(FGrid.Handle(), value); }
TTabStripPolicy TSheets::TabStripPolicy() const {
    return static_cast<TTabStripPolicy>(SSGetTabStripPolicy(FGrid.Handle()));
}
void TSheets::SetTabStripPolicy(TTabStripPolicy value) { SSSetTabStripPolicy(FGrid.Handle(), value); }
double TSheets::TabStripRatio() const { return SSGetTabStripRatio(FGrid.Handle()); }
void TSheets::SetTabStripRatio(double value) { SSSetTabStripRatio(FGrid.Handle(), value); }
// Stores a copy first and hands the library the handle of the stored copy, not of the caller's
// font.
void TSheets::SetTabStripFont(const QFont& font) {
    FTabStripFont = font;
    SSSetTabStripFont(FGrid.Handle(), SpreadFontHandle(FTabStripFont));
}

}  // namespace trev
