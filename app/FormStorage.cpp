/*
 * Converts stored values between the four types of TValeur and drives a form's restore and save
 * through an IStockage. RestoreFormPlacement reads the placement, then each property, converted to
 * the type that property currently holds, then each named value through its handler, and marks the
 * form restored. SaveFormPlacement runs once per restore and writes the same three groups back
 * before committing them with Termine. Booleans are written as the first texts of kTextesVrai and
 * kTextesFaux, so they come back as strings and reach a Boolean property through BooleenDe.
 */
#include "app/FormStorage.h"

#include <stdexcept>

#include "common/FormatSettings.h"
#include "common/TextCore.h"

namespace trev {

std::string TexteDe(const TValeur& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    // Floats are written with "." as the separator, the one FlottantDe reads back.
    if (const auto* f = std::get_if<double>(&v)) return FloatToStrSep(*f, ".");
    // Only a bool is left here: true gives "TRUE" and false gives "FALSE".
    return std::get<bool>(v) ? kTextesVrai[0] : kTextesFaux[0];
}

bool EntierDe(const TValeur& v, int32_t& out) {
    if (const auto* i = std::get_if<int32_t>(&v)) {
        out = *i;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        int n = 0;
        // A text that is not a whole number leaves out unchanged. A double or a bool never
        // converts to an integer.
        if (!TryStrToInt(*s, n)) return false;
        out = n;
        return true;
    }
    return false;
}

bool FlottantDe(const TValeur& v, double& out) {
    if (const auto* f = std::get_if<double>(&v)) {
        out = *f;
        return true;
    }
    if (const auto* i = std::get_if<int32_t>(&v)) {
        out = *i;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v)) return TryStrToFloatSep(*s, ".", out);
    return false;
}

bool BooleenDe(const TValeur& v, bool& out) {
    if (const auto* b = std::get_if<bool>(&v)) {
        out = *b;
        return true;
    }
    if (const auto* i = std::get_if<int32_t>(&v)) {
        out = *i != 0;
        return true;
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        // The comparison ignores ASCII case, so "yes" and "n" both convert. A text like "1" does
        // not, since only the listed texts count.
        for (const char* t : kTextesVrai)
            if (SameTextAscii(*s, t)) {
                out = true;
                return true;
            }
        for (const char* t : kTextesFaux)
            if (SameTextAscii(*s, t)) {
                out = false;
                return true;
            }
    }
    return false;
}

namespace {

// Booleans are written as text.
TValeur AEcrire(const TValeur& v) {
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? kTextesVrai[0] : kTextesFaux[0]);
    return v;
}

}  // namespace

void TFormStorage::RestoreFormPlacement(IStockage& store) {
    // 1. The placement, when one was stored.
    {
        const auto left = store.Lit(kPlacementLeft);
        const auto top = store.Lit(kPlacementTop);
        TPlacement p;
        // Left and Top must both be stored and both be whole numbers. State is optional and stays
        // 0 when it is absent or unreadable.
        if (left && top && EntierDe(*left, p.Left) && EntierDe(*top, p.Top)) {
            if (const auto state = store.Lit(kPlacementState)) {
                int32_t s = 0;
                if (EntierDe(*state, s)) p.State = s;
            }
            if (AppliquePlacement) AppliquePlacement(p);
        }
    }
    // 2. The properties, each only when stored.
    for (const TProprieteStockee& prop : StoredProps) {
        const auto v = store.Lit(prop.Nom);
        if (!v || !prop.Lit || !prop.Ecrit) continue;
        const TValeur courant = prop.Lit();
        TValeur lu = *v;
        // The types differ, for example a bool property read back as the text "TRUE" that AEcrire
        // wrote. The value is converted to the property's current type, and one that does not
        // convert leaves the property untouched.
        if (lu.index() != courant.index()) {
            bool ok = false;
            if (std::holds_alternative<int32_t>(courant)) {
                int32_t i = 0;
                ok = EntierDe(*v, i);
                lu = i;
            } else if (std::holds_alternative<bool>(courant)) {
                bool b = false;
                ok = BooleenDe(*v, b);
                lu = b;
            } else if (std::holds_alternative<double>(courant)) {
                double f = 0;
                ok = FlottantDe(*v, f);
                lu = f;
            } else {
                // Any value converts to a text, so a string property always takes what was read.
                lu = TexteDe(*v);
                ok = true;
            }
            if (!ok) continue;
        }
        prop.Ecrit(lu);
    }
    // 3. The values, each through its restore handler.
    for (TValeurStockee& item : StoredValues) {
        const auto v = store.Lit(item.Nom);
        // A value that is absent takes its default, and the restore handler may still change it.
        item.Valeur = v ? *v : item.Defaut;
        if (item.OnRestore) item.OnRestore(item);
    }
    restored_ = true;
    // 4. The after-restore event.
    if (OnRestorePlacement) OnRestorePlacement();
}

bool TFormStorage::SaveFormPlacement(IStockage& store) {
    // Before any restore, or once already saved, nothing is written and the answer is true.
    // SauveraDeNouveau allows the next save.
    if (!restored_ || saved_) return true;
    saved_ = true;
    if (PlacementFenetre) {
        const TPlacement p = PlacementFenetre();
        store.Ecrit(kPlacementLeft, p.Left);
        store.Ecrit(kPlacementTop, p.Top);
        store.Ecrit(kPlacementState, p.State);
    }
    for (const TProprieteStockee& prop : StoredProps)
        if (prop.Lit) store.Ecrit(prop.Nom, AEcrire(prop.Lit()));
    for (TValeurStockee& item : StoredValues) {
        if (item.OnSave) item.OnSave(item);
        // The save handler runs first so it can put the value to keep into item.Valeur.
        store.Ecrit(item.Nom, AEcrire(item.Valeur));
    }
    return store.Termine();
}

TValeurStockee& TFormStorage::Valeur(const std::string& nom) {
    // This is a linear search: when names repeat, the first item with that name is the one
    // returned.
    for (TValeurStockee& item : StoredValues)
        if (item.Nom == nom) return item;
    throw std::out_of_range("no stored value '" + nom + "'");
}

}  // namespace trev
