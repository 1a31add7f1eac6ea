// Shared by the grid library's tests: a window per test, a recorder of the
// messages that reach a window (each with a copy of its record), and small
// readers of cells and blocks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gridlib/Spread.h"

namespace gridlib::test {

// The size of the record that a notification's lParam points to (0: the
// lParam is a number, or the message carries none).
inline std::size_t RecordSize(UINT msg) {
    switch (msg) {
        case SSM_DBLCLICK: case SSM_EDITMODEON: case SSM_EDITERROR1: case SSM_EDITERROR3: case SSM_DATACHANGE:
        case SSM_CLICK: case SSM_COMBOSELCHANGE: case SSM_COMBODROPDOWN: case SSM_EDITCHANGE:
            return sizeof(SS_CELLCOORD);
        case SSM_EDITMODEOFF: return sizeof(SS_EDITMODEOFF);
        case SSM_LEAVECELL: return sizeof(SS_LEAVECELL);
        case SSM_RIGHTCLICK: return sizeof(SS_RIGHTCLICK);
        case SSM_COMBOCLOSEUP: return sizeof(SS_COMBOCLOSEUP);
        case SSM_COLWIDTHCHANGE: return sizeof(SS_COLWIDTHCHANGE);
        case SSM_ROWHEIGHTCHANGE: return sizeof(SS_ROWHEIGHTCHANGE);
        case SSM_BEFOREEDITMODE: return sizeof(SS_BEFOREEDITMODE);
        case SSM_KEYPRESS: return sizeof(std::int32_t);
        default: return 0;
    }
}

// One message as it reached the window.
struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::uint8_t> record;

    template <class T>
    T As() const {
        T v{};
        EXPECT_EQ(record.size(), sizeof v) << "message 0x" << std::hex << msg;
        if (record.size() == sizeof v) std::memcpy(&v, record.data(), sizeof v);
        return v;
    }
    // The WM_COMMAND code, else 0.
    std::uint16_t Code() const { return msg == WM_COMMAND ? SSCommandCode(wParam) : 0; }
};

// Records what reaches a window's procedure before handing it on; the
// library's own procedure still runs for every message.
class Recorder {
public:
    explicit Recorder(HWND w) {
        previous_ = SSSubclassWindow(w, [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            Message m{msg, wp, lp, {}};
            const std::size_t n = RecordSize(msg);
            if (n && lp) m.record.assign(reinterpret_cast<const std::uint8_t*>(lp), reinterpret_cast<const std::uint8_t*>(lp) + n);
            log.push_back(std::move(m));
            if (onMessage) {
                LRESULT r = 0;
                if (onMessage(h, msg, wp, lp, r)) return r;
            }
            return previous_(h, msg, wp, lp);
        });
    }
    // The notifications only (library messages 0x501 to 0x531 and WM_COMMAND).
    std::vector<Message> Notifications() const {
        std::vector<Message> out;
        for (const Message& m : log)
            if ((m.msg >= 0x501 && m.msg <= 0x531) || m.msg == WM_COMMAND) out.push_back(m);
        return out;
    }
    std::vector<UINT> Numbers() const {
        std::vector<UINT> out;
        for (const Message& m : Notifications()) out.push_back(m.msg == WM_COMMAND ? 0x10000 + m.Code() : m.msg);
        return out;
    }

    std::vector<Message> log;
    // Sees each message first; answering true (with a result) keeps it from
    // the library.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

private:
    WindowProc previous_;
};

// A WM_COMMAND code in Recorder::Numbers().
constexpr UINT Cmd(std::uint16_t code) { return 0x10000 + code; }

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { w = SSCreateWindow(); }
    void TearDown() override { SSDestroyWindow(w); }

    std::string Data(std::int32_t col, std::int32_t row) const {
        std::string s(static_cast<std::size_t>(SSGetDataLen(w, col, row)) + 1, '\0');
        s.resize(static_cast<std::size_t>(SSGetData(w, col, row, s.data())));
        return s;
    }
    std::string ClipOut(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2) const {
        const HGLOBAL h = SSClipOut(w, col, row, col2, row2);
        if (!h) return "<none>";
        std::string s(static_cast<const char*>(GlobalLock(h)));
        GlobalUnlock(h);
        GlobalFree(h);
        return s;
    }
    BOOL ClipIn(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, const std::string& text) {
        return SSClipIn(w, col, row, col2, row2, text.data(), static_cast<std::int32_t>(text.size()));
    }
    SS_CELLTYPE CellType(std::int32_t col, std::int32_t row) const {
        SS_CELLTYPE ct;
        SSGetCellType(w, col, row, &ct);
        return ct;
    }

    HWND w = nullptr;
};

}  // namespace gridlib::test
