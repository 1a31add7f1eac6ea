// Shared by the grid control's tests: a grid whose protected state the tests
// read, the user's format settings held for one test, and readers of the
// library window behind a grid.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/FormatSettings.h"
#include "grid/USpread7.h"

namespace trev::test {

class TestGrid : public TFSpread7 {
public:
    using TCustomFSpread::ApplyRowDefaults;
    using TCustomFSpread::Busy;
    using TCustomFSpread::ByGridCol;
    using TCustomFSpread::ChangeMade;
    using TCustomFSpread::Dispatch;
    using TCustomFSpread::DoEnterExitCell;
    using TCustomFSpread::EmptyCells;
    using TCustomFSpread::EnsureRowsLoaded;
    using TCustomFSpread::FillDefaults;
    using TCustomFSpread::HotCol;
    using TCustomFSpread::HotRow;
    using TCustomFSpread::InEnterCell;
    using TCustomFSpread::InLeaveCell;
    using TCustomFSpread::InPaste;
    using TCustomFSpread::LastDataRow;
    using TCustomFSpread::LastEnteredRow;
    using TCustomFSpread::LastError;
    using TCustomFSpread::LoadedBlocks;
    using TCustomFSpread::LoadVisibleRows;
    using TCustomFSpread::PendingRow;
    using TCustomFSpread::PrivateBoolOptions;
    using TCustomFSpread::RowBuffer;
    using TCustomFSpread::RowBufferSize;
    using TCustomFSpread::RowCellsChanged;
    using TCustomFSpread::RowChanged;
    using TCustomFSpread::RowWasLast;
    using TCustomFSpread::ScrollTipWindow;
    using TCustomFSpread::SetChangeMade;
    using TCustomFSpread::SkipPaintHook;
    using TCustomFSpread::StatusBar;
    using TCustomFSpread::TMessage;
    using TCustomFSpread::VisibleColCount;
};

// Gives the format settings back as they were when the test began.
class FormatGuard {
public:
    FormatGuard() : saved_(FormatSettings()) {}
    ~FormatGuard() { FormatSettings() = saved_; }
    FormatGuard(const FormatGuard&) = delete;
    FormatGuard& operator=(const FormatGuard&) = delete;

private:
    TFormatSettings saved_;
};

inline std::int32_t Style(const gridlib::SS_CELLTYPE& ct) {
    return gridlib::SSCellTypeGet<std::int32_t>(ct, gridlib::SS_CT_STYLE);
}

inline gridlib::SS_CELLTYPE LibraryCellType(TCustomFSpread& g, std::int32_t col, std::int32_t row) {
    gridlib::SS_CELLTYPE ct{};
    gridlib::SSGetCellType(g.Handle(), col, row, &ct);
    return ct;
}

inline double LibraryColWidth(TCustomFSpread& g, std::int32_t col) {
    double w = -1;
    gridlib::SSGetColWidth(g.Handle(), col, &w);
    return w;
}

// The alignment bits of a column left as it is made (centred vertically,
// left-aligned).
inline constexpr std::int32_t kDefaultAlign = gridlib::SS_ALIGN_VCENTER | gridlib::SS_ALIGN_HLEFT;

}  // namespace trev::test
