// The grid control's private form of its published properties and of its
// column list: each property as its name and its value, in the order in
// which the properties are stored, the column list as its items' properties
// in their own stored order (type before details). Replaying a form runs the
// properties' setters in that order. The form lives only in memory, for the
// window that replaces a destroyed one, and for copying a column list.
// Internal to grid/.
#pragma once

#include <QByteArray>

namespace trev {

class TColumns;
class TCustomFSpread;

class TSpreadStreamer {
public:
    // Every published property that the library window holds or that the
    // control keeps beside it (the widget keeps its own), with the columns.
    static QByteArray WriteState(TCustomFSpread& grid);
    static void ReadState(TCustomFSpread& grid, const QByteArray& state);
    // The column list alone; reading replaces the list within one update
    // bracket.
    static QByteArray WriteColumns(const TColumns& columns);
    static void ReadColumns(TColumns& columns, const QByteArray& form);
    // The grid's columns of a form: read from it, or, while a re-created
    // window replays its state, the grid's own applied to the new window.
    static void ReadGridColumns(TCustomFSpread& grid, const QByteArray& form);
};

}  // namespace trev
