/*
 * Keeps process-wide tables that turn fonts and pictures into small number handles and back, and
 * readies the grid library once. Each handle is a position plus one in an append-only vector, so a
 * handle never changes while the program runs. A hash from a key (the font's string form, the
 * pixmap's cache key) makes a second registration of an equal value return the first handle.
 * InitSpreadLibrary gives the library's view two resolvers that read these same tables, so the
 * view can draw what was registered here from its number alone.
 */
#include "grid/fpSpread7.h"

#include <QHash>
#include <vector>

#include "gridlib/QtEventLoop.h"
#include "gridlib/SpreadView.h"

namespace trev {
namespace {

// Interned copies by key: the handle of a value is its position + 1.
template <class T, class Key>
struct THandleTable {
    std::vector<T> values;
    QHash<Key, std::uint32_t> byKey;

    // A known key returns its stored handle; a new key appends its value, so the first value gets
    // handle 1, the second 2, and 0 is never handed out.
    std::uint32_t Handle(const T& value, const Key& key) {
        const auto it = byKey.constFind(key);
        if (it != byKey.constEnd()) return it.value();
        values.push_back(value);
        const auto h = static_cast<std::uint32_t>(values.size());
        byKey.insert(key, h);
        return h;
    }
    T Value(std::uint32_t handle) const {
        // Handle 0 or any number past the end yields a default-constructed value instead of an
        // out-of-range read.
        return handle >= 1 && handle <= values.size() ? values[handle - 1] : T();
    }
};

THandleTable<QFont, QString>& Fonts() {
    static THandleTable<QFont, QString> table;
    return table;
}

THandleTable<QPixmap, qint64>& Pictures() {
    static THandleTable<QPixmap, qint64> table;
    return table;
}

}  // namespace

void InitSpreadLibrary() {
    // The lambda runs only at the first call, because a function-local static is initialised
    // exactly once.
    static const bool ready = [] {
        if (gridlib::SpreadSheetProc(nullptr, 0, 0, 0) == 0) gridlib::SpreadSheetProc(nullptr, 0, 0, 0);
        gridlib::SSUseQtEventLoop();
        gridlib::SSSetClipboardBlockFormat(BlockClipFormat);
        // The view shows the fonts and check-box pictures that the control
        // gave the library by handle.
        gridlib::SSSetViewResolvers(
            [](HFONT font) -> std::optional<QFont> {
                if (font < 1 || font > Fonts().values.size()) return std::nullopt;
                return Fonts().Value(static_cast<std::uint32_t>(font));
            },
            [](std::uint32_t picture) -> std::optional<QPixmap> {
                if (picture < 1 || picture > Pictures().values.size()) return std::nullopt;
                return Pictures().Value(picture);
            });
        return true;
    }();
    (void)ready;
}

HFONT SpreadFontHandle(const QFont& font) { return Fonts().Handle(font, font.toString()); }

QFont SpreadFontFromHandle(HFONT handle) {
    // Handles wider than 32 bits give a default QFont rather than being truncated onto a
    // registered one.
    return handle <= 0xFFFFFFFFu ? Fonts().Value(static_cast<std::uint32_t>(handle)) : QFont();
}

std::uint32_t SpreadPictureHandle(const QPixmap& picture) {
    // Null pictures are not stored; their handle 0 turns back into a null pixmap through Value.
    return picture.isNull() ? 0 : Pictures().Handle(picture, picture.cacheKey());
}

QPixmap SpreadPictureFromHandle(std::uint32_t handle) { return Pictures().Value(handle); }

}  // namespace trev
