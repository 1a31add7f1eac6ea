// Library windows: their registry, procedures, sent and posted messages,
// and the notifications to the owner.
#include "gridlib/Window.h"

#include <deque>
#include <unordered_map>
#include <utility>

namespace gridlib {
namespace {

// A posted message keeps the window's id rather than its pointer, so dispatch finds the window
// through `live` and drops the message if the window was destroyed in the meantime.
struct Posted {
    std::uint64_t window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// `all` also holds windows that are destroyed but still held, while `live` loses a window as soon
// as it is destroyed; `dispatchAwaited` stays true after the hook accepts a request, so further
// posts do not call the hook again.
struct Registry {
    std::unordered_map<SSWindow*, std::uint64_t> all;  // every allocated window
    std::unordered_map<std::uint64_t, SSWindow*> live;  // by id, not dying
    std::uint64_t nextId = 1;
    std::deque<Posted> queue;
    std::function<bool()> hook;
    bool dispatchAwaited = false;
    bool classRegistered = false;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// The window Find gave last (allocated): calls come in runs on one window,
// and this one is known without the registry.
SSWindow* found = nullptr;

// Clearing `found` first keeps Find from returning this pointer after it is deleted.
void Free(SSWindow* w) {
    Registry& r = Reg();
    if (found == w) found = nullptr;
    r.all.erase(w);
    delete w;
}

}  // namespace

namespace detail {

// A handle is the window's own pointer, so lookup only checks membership in `all`; dying windows
// are still found, and callers test `dying` themselves.
SSWindow* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (hwnd == found) return hwnd;
    if (!Reg().all.count(hwnd)) return nullptr;
    found = hwnd;
    return hwnd;
}

Hold::Hold(SSWindow* w) : w_(w) { ++w_->holds; }

// When the last Hold on a destroyed window ends, the window is freed, so a window destroyed inside
// its own procedure stays allocated until that call returns.
Hold::~Hold() {
    if (--w_->holds == 0 && w_->dying) Free(w_);
}

bool Notify(SSWindow* w, UINT msg, const void* record) {
    return NotifyValue(w, msg, reinterpret_cast<LPARAM>(record));
}

void Changed(SSWindow* w) {
    if (w->view && !w->dying) w->view->Changed();
}

// The owner gets the message only while it is a live window, otherwise the window sends it to
// itself; the result tells the caller whether the window is still alive after the send.
bool NotifyValue(SSWindow* w, UINT msg, LPARAM value) {
    Hold hold(w);
    HWND target = (w->owner && SSIsWindow(w->owner)) ? w->owner : w;
    SSSendMessage(target, msg, 0, value);
    return hold.Alive();
}

bool NotifyCommand(SSWindow* w, std::uint16_t code) {
    Hold hold(w);
    HWND target = (w->owner && SSIsWindow(w->owner)) ? w->owner : w;
    SSSendMessage(target, WM_COMMAND, SSCommandWParam(code), reinterpret_cast<LPARAM>(w));
    return hold.Alive();
}

}  // namespace detail

// A null handle with message 0 marks the class registered; any other null call, and any unknown or
// dying window, gives 0.
LRESULT SpreadSheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) {
        if (msg != 0) return 0;
        Reg().classRegistered = true;
        return SS_TRUE;
    }
    SSWindow* w = detail::Find(hwnd);
    return w && !w->dying ? detail::Input(w, msg, wParam, lParam) : 0;
}

bool SSIsClassRegistered() { return Reg().classRegistered; }

HWND SSCreateWindow(std::uint32_t style) {
    Registry& r = Reg();
    auto* w = new SSWindow;
    w->id = r.nextId++;
    w->style = style;
    w->sheet.metrics.colHeaders = (style & SS_OPT_HIDECOLHEADERS) == 0;
    w->sheet.metrics.rowHeaders = (style & SS_OPT_HIDEROWHEADERS) == 0;
    w->proc = SpreadSheetProc;
    r.all.emplace(w, w->id);
    r.live.emplace(w->id, w);
    return w;
}

// Leaving `live` at once makes queued posts for this window be skipped, and the view is detached
// before the memory goes.
BOOL SSDestroyWindow(HWND hwnd) {
    SSWindow* w = detail::Find(hwnd);
    if (!w || w->dying) return SS_FALSE;
    Reg().live.erase(w->id);
    if (ViewSink* view = std::exchange(w->view, nullptr)) view->Detached();
    if (w->holds > 0)
        w->dying = true;
    else
        Free(w);
    return SS_TRUE;
}

BOOL SSIsWindow(HWND hwnd) {
    const SSWindow* w = detail::Find(hwnd);
    return w && !w->dying ? SS_TRUE : SS_FALSE;
}

std::uint32_t SSGetWindowStyle(HWND hwnd) {
    const SSWindow* w = detail::Find(hwnd);
    return w ? w->style : 0;
}

WindowProc SSSubclassWindow(HWND hwnd, WindowProc proc) {
    SSWindow* w = detail::Find(hwnd);
    if (!w || !proc) return {};
    return std::exchange(w->proc, std::move(proc));
}

// The Hold keeps the window allocated even if the procedure destroys it.
LRESULT SSSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SSWindow* w = detail::Find(hwnd);
    if (!w || w->dying) return 0;
    detail::Hold hold(w);
    // A copy: the procedure may replace itself while it runs.
    const WindowProc proc = w->proc;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL SSPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!SSIsWindow(hwnd)) return SS_FALSE;
    Registry& r = Reg();
    r.queue.push_back({hwnd->id, msg, wParam, lParam});
    if (!r.dispatchAwaited && r.hook) r.dispatchAwaited = r.hook();
    return SS_TRUE;
}

// Only the messages queued on entry are delivered: with 3 queued and the first handler posting one
// more, 3 are delivered and 1 waits. `dispatchAwaited` is reset first so that such posts call the
// hook again.
std::size_t SSDispatchPostedMessages() {
    Registry& r = Reg();
    r.dispatchAwaited = false;
    std::size_t n = r.queue.size(), delivered = 0;
    while (n-- > 0 && !r.queue.empty()) {
        const Posted p = r.queue.front();
        r.queue.pop_front();
        const auto it = r.live.find(p.window);
        if (it == r.live.end()) continue;
        SSSendMessage(it->second, p.msg, p.wParam, p.lParam);
        ++delivered;
    }
    return delivered;
}

void SSSetPostedMessageHook(std::function<bool()> hook) {
    Registry& r = Reg();
    r.hook = std::move(hook);
    // A hook set while messages are waiting is asked for a dispatch at once.
    r.dispatchAwaited = r.hook && !r.queue.empty() && r.hook();
}

HWND SSSetOwner(HWND hwnd, HWND owner) {
    SSWindow* w = detail::Find(hwnd);
    if (!w) return nullptr;
    // A window with no owner reports itself, and naming the window as its own owner clears the
    // owner.
    const HWND before = w->owner ? w->owner : hwnd;
    w->owner = owner == hwnd ? nullptr : owner;
    return before;
}

HWND SSGetOwner(HWND hwnd) {
    const SSWindow* w = detail::Find(hwnd);
    if (!w) return nullptr;
    return w->owner && SSIsWindow(w->owner) ? w->owner : hwnd;
}

}  // namespace gridlib
