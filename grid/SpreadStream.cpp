/*
 * Turns the grid's published properties, and its columns' properties, into a byte form and back.
 * Each object is written as pairs of a name and a value and ended by an empty name. Reading looks
 * each name up in a static table and hands the value to that property's setter, so setters run in
 * the form's order. The columns travel as a nested form inside the grid's "Columns" entry: a
 * count, then each column's own list of pairs. Put and Take must agree type for type, since a
 * value carries no marker of its type or size.
 */
#include "grid/SpreadStream.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "grid/USpread7.h"

namespace trev {
namespace {

// True only for TSet<E>, so the static_asserts in Put and Take reject any type that none of their
// branches handles.
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

// Picks the encoding from the type: integers and enums as qint64 whatever their width, strings as
// a length-prefixed QByteArray, string lists as a qint32 count followed by each string, sets as
// their 32-bit Bits().
template <class T>
void Put(QDataStream& s, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        s << v;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        s << static_cast<qint64>(v);
    } else if constexpr (std::is_same_v<T, double>) {
        s << v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        s << QByteArray::fromStdString(v);
    } else if constexpr (std::is_same_v<T, QFont>) {
        s << v;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        s << static_cast<qint32>(v.size());
        for (const std::string& line : v) Put(s, line);
    } else {
        static_assert(IsSet<T>::value);
        s << static_cast<quint32>(v.Bits());
    }
}

// Mirrors Put branch for branch; reading with a different T than was written throws off every
// value that follows in the stream.
template <class T>
T Take(QDataStream& s) {
    if constexpr (std::is_same_v<T, bool>) {
        bool v = false;
        s >> v;
        return v;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        qint64 v = 0;
        s >> v;
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, double>) {
        double v = 0;
        s >> v;
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        QByteArray v;
        s >> v;
        return v.toStdString();
    } else if constexpr (std::is_same_v<T, QFont>) {
        QFont v;
        s >> v;
        return v;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        qint32 n = 0;
        s >> n;
        std::vector<std::string> v;
        // Stops at the first stream error, so a count larger than the data left ends once the data
        // runs out, not after n pushes.
        for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) v.push_back(Take<std::string>(s));
        return v;
    } else {
        static_assert(IsSet<T>::value);
        quint32 bits = 0;
        s >> bits;
        return T::FromBits(bits);
    }
}

// One property of an object of type O: its name, how its value is written
// from the object and read back into it (through its setter).
template <class O>
struct TProp {
    const char* Name;
    // Each callable takes the object by non-const reference because the same table is used both to
    // write and to read.
    std::function<void(QDataStream&, O&)> Write;
    std::function<void(QDataStream&, O&)> Read;
};

// T is the getter's return type with its reference and const removed, so the getter alone decides
// the encoding; a getter returning const std::string& is written as std::string.
template <class O, class Get, class Set>
TProp<O> Prop(const char* name, Get get, Set set) {
    using T = std::decay_t<std::invoke_result_t<Get, O&>>;
    return {name, [get](QDataStream& s, O& o) { Put<T>(s, get(o)); },
            [set](QDataStream& s, O& o) { set(o, Take<T>(s)); }};
}

// Stringifies the name and pairs name() with Setname(); TREV_PROP(C, Width) gives "Width",
// c.Width() and c.SetWidth(v).
#define TREV_PROP(O, name) \
    Prop<O>(#name, [](O& o) { return o.name(); }, [](O& o, auto v) { o.Set##name(std::move(v)); })
// Joins the two names with a dot, as in "cFloat.Decimals", and calls the setter on the object that
// sub() returns.
#define TREV_SUBPROP(O, sub, name)                                                      \
    Prop<O>(#sub "." #name, [](O& o) { return o.sub().name(); },                        \
            [](O& o, auto v) { o.sub().Set##name(std::move(v)); })

// A detail's minimum and maximum together, set back in the order in which
// they stay as they were.
template <class O, class Detail>
TProp<O> Bounds(const char* name, Detail detail) {
    using T = std::decay_t<decltype(detail(std::declval<O&>()).MinValue())>;
    return {name,
            [detail](QDataStream& s, O& o) {
                Put<T>(s, detail(o).MinValue());
                Put<T>(s, detail(o).MaxValue());
            },
            [detail](QDataStream& s, O& o) {
                // The minimum is taken into a variable before the call because the order in which
                // function arguments are evaluated is unspecified; this keeps it read before the
                // maximum.
                const T min = Take<T>(s);
                detail(o).SetBounds(min, Take<T>(s));
            }};
}

// A column's properties in their stored order: the type before the details.
const std::vector<TProp<TColumn>>& ColumnProps() {
    using C = TColumn;
    // Built once, on the first call. Its order is the order in which properties are written, and
    // therefore the order in which a form read back runs the setters.
    static const std::vector<TProp<C>> props = {
        TREV_PROP(C, Text),
        TREV_PROP(C, aColumnType),
        TREV_PROP(C, ValidEmpty),
        TREV_PROP(C, AlignmentV),
        TREV_PROP(C, AlignmentH),
        TREV_PROP(C, StrMsg),
        TREV_PROP(C, Tag),
        TREV_PROP(C, Categorie),
        TREV_SUBPROP(C, cCheck, aSubType),
        TREV_SUBPROP(C, cCheck, Style),
        TREV_SUBPROP(C, cCheck, Text),
        TREV_SUBPROP(C, cCombo, aSubType),
        TREV_SUBPROP(C, cCombo, PickList),
        TREV_SUBPROP(C, cCombo, MaxLength),
        TREV_SUBPROP(C, cCombo, Style),
        TREV_SUBPROP(C, cCombo, ListBasedZero),
        TREV_SUBPROP(C, cCombo, Decimals),
        TREV_SUBPROP(C, cCombo, MaxRows),
        TREV_SUBPROP(C, cCombo, ComboWidth),
        TREV_SUBPROP(C, cEdit, aSubType),
        TREV_SUBPROP(C, cEdit, CharCase),
        TREV_SUBPROP(C, cEdit, CharSet),
        TREV_SUBPROP(C, cEdit, Style),
        TREV_SUBPROP(C, cEdit, MaxLength),
        TREV_SUBPROP(C, cFloat, aSubType),
        TREV_SUBPROP(C, cFloat, Style),
        TREV_SUBPROP(C, cFloat, Mantisse),
        TREV_SUBPROP(C, cFloat, Decimals),
        Bounds<C>("cFloat.Bounds", [](C& c) -> TSpreadFloat& { return c.cFloat(); }),
        TREV_SUBPROP(C, cInt, aSubType),
        TREV_SUBPROP(C, cInt, Spin),
        TREV_SUBPROP(C, cInt, SpinWrap),
        TREV_SUBPROP(C, cInt, SpinInc),
        Bounds<C>("cInt.Bounds", [](C& c) -> TSpreadInt& { return c.cInt(); }),
        TREV_SUBPROP(C, cDate, aSubType),
        TREV_SUBPROP(C, cDate, MinDate),
        TREV_SUBPROP(C, cDate, MaxDate),
        TREV_SUBPROP(C, cDate, Spin),
        TREV_SUBPROP(C, cTime, aSubType),
        TREV_SUBPROP(C, cTime, MinTime),
        TREV_SUBPROP(C, cTime, MaxTime),
        TREV_SUBPROP(C, cTime, DispSeconds),
        TREV_SUBPROP(C, cTime, Spin),
        TREV_SUBPROP(C, cTime, Style),
        TREV_SUBPROP(C, cPic, aSubType),
        TREV_SUBPROP(C, cPic, Mask),
        TREV_PROP(C, Visible),
        TREV_PROP(C, Width),
        TREV_PROP(C, Locked),
        TREV_PROP(C, ColID),
    };
    return props;
}

// The grid's published properties in their stored order. The platform's
// own (Align to Visible) are the widget's and outlive the library window;
// the events are kept by the object.
const std::vector<TProp<TCustomFSpread>>& GridProps() {
    using G = TCustomFSpread;
    // Built once; the "Columns" entry nests a whole column form as a single byte array instead of
    // a plain value.
    static const std::vector<TProp<G>> props = {
        TREV_PROP(G, FontCells),
        TREV_PROP(G, Options),
        TREV_PROP(G, BorderStyle),
        TREV_PROP(G, FontHeaders),
        TREV_PROP(G, MaxRows),
        TREV_PROP(G, MaxCols),
        TREV_SUBPROP(G, HeaderDisplay, Col),
        TREV_SUBPROP(G, HeaderDisplay, Row),
        TREV_PROP(G, ActiveRow),
        TREV_PROP(G, ActiveCol),
        TREV_SUBPROP(G, Grid, Style),
        TREV_SUBPROP(G, Grid, Color),
        TREV_SUBPROP(G, Grid, BackColorStyle),
        TREV_SUBPROP(G, Grid, GrayAreaBackColor),
        TREV_SUBPROP(G, Grid, ShadowColor),
        TREV_SUBPROP(G, Grid, ShadowDark),
        TREV_SUBPROP(G, Grid, ShadowLight),
        TREV_SUBPROP(G, Grid, ShadowText),
        TREV_SUBPROP(G, Grid, StartingColNumber),
        TREV_SUBPROP(G, Grid, StartingRowNumber),
        TREV_PROP(G, ColsFrozen),
        TREV_PROP(G, RowsFrozen),
        TREV_PROP(G, AllowDragDrop),
        TREV_PROP(G, AllowMultiBlocks),
        TREV_PROP(G, AllowUserFormulas),
        TREV_PROP(G, ArrowsExitEditMode),
        TREV_PROP(G, AutoCalc),
        TREV_PROP(G, AutoClipboard),
        TREV_PROP(G, AutoSize),
        TREV_PROP(G, EditEnterAction),
        TREV_PROP(G, EditModePermanent),
        TREV_PROP(G, EditModeReplace),
        TREV_PROP(G, ButtonDrawMode),
        TREV_PROP(G, FormulaSync),
        TREV_PROP(G, MoveActiveOnFocus),
        TREV_PROP(G, NoBeep),
        TREV_PROP(G, NoBorder),
        TREV_PROP(G, ProcessTab),
        TREV_PROP(G, Protect),
        TREV_PROP(G, ReDraw),
        TREV_PROP(G, RetainSelBlock),
        TREV_PROP(G, ScrollBars),
        TREV_PROP(G, OperationMode),
        TREV_PROP(G, ScrollBarMaxAlign),
        TREV_PROP(G, ScrollBarShowMax),
        TREV_PROP(G, SelectBlockOptions),
        TREV_PROP(G, UnitType),
        TREV_PROP(G, UserResize),
        TREV_PROP(G, AllowColMove),
        TREV_PROP(G, AllowRowMove),
        {"Columns", [](QDataStream& s, G& g) { s << TSpreadStreamer::WriteColumns(g.Columns()); },
         [](QDataStream& s, G& g) {
             // The nested form is read whole, so its length prefix keeps the grid's stream aligned
             // no matter what the column form holds.
             QByteArray form;
             s >> form;
             TSpreadStreamer::ReadGridColumns(g, form);
         }},
        TREV_PROP(G, VirtualMaxRows),
        TREV_PROP(G, VirtualMode),
        TREV_PROP(G, VirtualOverlap),
        TREV_PROP(G, VirtualRows),
        TREV_PROP(G, VirtualScrollBuffer),
        TREV_PROP(G, VScrollSpecial),
        TREV_PROP(G, VScrollSpecialType),
        TREV_PROP(G, TextTip),
        TREV_PROP(G, TwoDigitYearMax),
        TREV_PROP(G, HasVTips),
        TREV_PROP(G, HasHTips),
        TREV_PROP(G, ControlDataOnChange),
        TREV_PROP(G, Appearance),
        TREV_PROP(G, SrollBarTrackHorz),
        TREV_PROP(G, SrollBarTrackVert),
        TREV_PROP(G, HotTrack),
        TREV_PROP(G, Panning),
        TREV_SUBPROP(G, Sheets, SheetCount),
        TREV_SUBPROP(G, Sheets, ActiveSheet),
        TREV_SUBPROP(G, Sheets, TabStripLeftSheet),
        TREV_SUBPROP(G, Sheets, TabStripPolicy),
        TREV_SUBPROP(G, Sheets, TabStripRatio),
        TREV_SUBPROP(G, Sheets, TabStripFont),
        TREV_PROP(G, ColHeaderRows),
        TREV_PROP(G, ColHeadersAutoTextIndex),
        TREV_PROP(G, RowHeaderCols),
        TREV_PROP(G, RowHeadersAutoTextIndex),
    };
    return props;
}

#undef TREV_PROP
#undef TREV_SUBPROP

// Each property goes out as its name then its value; an empty QByteArray after the last one marks
// the end.
template <class O>
void WriteProps(QDataStream& s, O& object, const std::vector<TProp<O>>& props) {
    for (const TProp<O>& p : props) {
        s << QByteArray(p.Name);
        p.Write(s, object);
    }
    s << QByteArray();
}

// Reads name and value pairs up to the empty name, each through its setter.
template <class O>
void ReadProps(QDataStream& s, O& object, const std::vector<TProp<O>>& props) {
    for (;;) {
        QByteArray name;
        s >> name;
        // Checked before the empty test because a read past the end also yields an empty name,
        // which would otherwise pass for the terminator and end quietly.
        if (s.status() != QDataStream::Ok) throw std::runtime_error("grid form cut short");
        if (name.isEmpty()) return;
        const TProp<O>* found = nullptr;
        // No break, so with duplicate names the last matching entry wins.
        for (const TProp<O>& p : props)
            if (name == p.Name) found = &p;
        // An unknown name has to stop the read: the size of its value is unknown, so nothing after
        // it could be found.
        if (!found) throw std::runtime_error("grid form: unknown property " + name.toStdString());
        found->Read(s, object);
    }
}

}  // namespace

// Writes the grid's properties into a new byte array, in the order GridProps lists them.
QByteArray TSpreadStreamer::WriteState(TCustomFSpread& grid) {
    QByteArray form;
    QDataStream s(&form, QIODevice::WriteOnly);
    WriteProps(s, grid, GridProps());
    return form;
}

// A failing read throws out of here; the properties set before the failure keep their new values.
void TSpreadStreamer::ReadState(TCustomFSpread& grid, const QByteArray& state) {
    QDataStream s(state);
    ReadProps(s, grid, GridProps());
}

QByteArray TSpreadStreamer::WriteColumns(const TColumns& columns) {
    QByteArray form;
    QDataStream s(&form, QIODevice::WriteOnly);
    s << static_cast<qint32>(columns.Count());
    for (std::int32_t i = 0; i < columns.Count(); ++i) WriteProps(s, columns[i], ColumnProps());
    return form;
}

// Not restoring, the form is read into the grid's columns. Restoring, the form is not parsed at
// all: the existing columns are applied, then each locked column's lock is set again.
void TSpreadStreamer::ReadGridColumns(TCustomFSpread& grid, const QByteArray& form) {
    // A window re-created keeps its column objects (callers hold references
    // to them), which are applied to it where the form had them.
    if (!grid.Restoring) {
        ReadColumns(grid.Columns(), form);
        return;
    }
    grid.ApplyAllColumns();
    TColumns& columns = grid.Columns();
    // SetLock gets each locked column's LibraryCol() and a row of -1.
    for (std::int32_t i = 0; i < columns.Count(); ++i)
        if (columns[i].Locked()) grid.SetLock(columns[i].LibraryCol(), -1, true);
}

// The update bracket is closed on every path: by the catch before it rethrows, or after the loop.
void TSpreadStreamer::ReadColumns(TColumns& columns, const QByteArray& form) {
    QDataStream s(form);
    qint32 n = 0;
    s >> n;
    columns.BeginUpdate();
    try {
        // Clearing first means the form replaces the columns instead of adding to them; on a
        // failure the columns read so far remain.
        columns.Clear();
        // AddItem's new column is filled in place, one property at a time, up to that column's
        // empty name.
        for (qint32 i = 0; i < n; ++i) ReadProps(s, columns.AddItem(), ColumnProps());
    } catch (...) {
        columns.EndUpdate();
        throw;
    }
    columns.EndUpdate();
}

}  // namespace trev
