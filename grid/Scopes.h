// Small guards of the grid control's own: a flag set for the length of a
// scope, the wait cursor, an update batch.
#pragma once

#include "common/UInfos.h"
#include "grid/USpread7.h"

namespace trev {

// Gives a flag back its value when the scope ends.
class TFlagScope {
public:
    TFlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag = value; }
    ~TFlagScope() { flag_ = saved_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// The wait cursor for the length of a scope.
class TWaitScope {
public:
    TWaitScope() { BeginWait(); }
    ~TWaitScope() { EndWait(); }
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;
};

// An update batch of the grid for the length of a scope.
class TUpdateScope {
public:
    explicit TUpdateScope(TCustomFSpread& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~TUpdateScope() { grid_.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TCustomFSpread& grid_;
};

}  // namespace trev
