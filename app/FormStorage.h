// The main window's form storage: the window placement, a list of stored
// properties of components and a list of named values with their restore
// and save handlers, kept in a store of named values under one key. The
// store is an interface: the program's is the registry (StockageRegistre.h),
// tests may give their own. Standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trev {

// A stored value as the store keeps it: a text, a 32-bit integer, a 64-bit
// float or a Boolean.
using TValeur = std::variant<std::string, int32_t, double, bool>;

// Named values under the form storage's key.
class IStockage {
public:
    virtual ~IStockage() = default;
    // The value of that name as it is stored; none when absent or when the
    // store cannot be read.
    virtual std::optional<TValeur> Lit(const std::string& nom) = 0;
    // Keeps a value to be written; nothing reaches the store before
    // Termine.
    virtual void Ecrit(const std::string& nom, const TValeur& valeur) = 0;
    // Writes what was kept, as a whole; false when it could not be written.
    virtual bool Termine() = 0;
};

// The texts of the Booleans stored as text, compared ignoring case.
inline const char* const kTextesVrai[] = {"TRUE", "YES", "Y"};
inline const char* const kTextesFaux[] = {"FALSE", "NO", "N"};

// Conversions of a stored value to the type its reader needs; false when
// it does not convert. A text converts to an integer when it is a whole
// number, to a float when it is a number with "." as decimal separator (no
// thousand separator), to a Boolean when it is one of the texts above; an
// integer converts to a float, and to a Boolean (0 false, else true).
std::string TexteDe(const TValeur& v);
bool EntierDe(const TValeur& v, int32_t& out);
bool FlottantDe(const TValeur& v, double& out);
bool BooleenDe(const TValeur& v, bool& out);

// One named value: its default, the value read (or the default) and, after
// the save handler, the value to write. A handler receives the item and may
// change its value.
struct TValeurStockee {
    std::string Nom;
    TValeur Defaut;
    TValeur Valeur;
    std::function<void(TValeurStockee&)> OnRestore;
    std::function<void(TValeurStockee&)> OnSave;
};

// One stored property of a component: its current value, and how a value
// read is given back to it (a value of another type converts as above; one
// that does not convert is not given).
struct TProprieteStockee {
    std::string Nom;
    std::function<TValeur()> Lit;
    std::function<void(const TValeur&)> Ecrit;
};

// The window's placement: the position of its top left corner and its
// state (0 normal, 1 minimised).
struct TPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t State = 0;
};

// Names of the placement's values.
inline const std::string kPlacementLeft = "Placement.Left";
inline const std::string kPlacementTop = "Placement.Top";
inline const std::string kPlacementState = "Placement.State";

class TFormStorage {
public:
    std::vector<TProprieteStockee> StoredProps;
    std::vector<TValeurStockee> StoredValues;
    // Runs once the placement, the properties and the values are restored.
    std::function<void()> OnRestorePlacement;
    // The window: gives it the placement read (only when one was stored),
    // and tells its placement for the save.
    std::function<void(const TPlacement&)> AppliquePlacement;
    std::function<TPlacement()> PlacementFenetre;

    // The first show: the placement, the properties in order, the values in
    // order, each through its restore handler (a missing value takes its
    // default), then OnRestorePlacement.
    void RestoreFormPlacement(IStockage& store);
    // Writes the placement, the properties, then the values in order, each
    // after its save handler, and ends the store's writing. Only once, and
    // only after a restore (nothing restored is nothing to keep). Answers
    // the store's Termine; true when nothing was to be written.
    bool SaveFormPlacement(IStockage& store);

    bool Restored() const { return restored_; }
    bool Saved() const { return saved_; }
    // A form shown again after it was saved is saved again when it next
    // closes.
    void SauveraDeNouveau() { saved_ = false; }

    // The item of that name; std::out_of_range when there is none.
    TValeurStockee& Valeur(const std::string& nom);

private:
    bool restored_ = false;
    bool saved_ = false;
};

}  // namespace trev
