// A walk of user actions over the main window's model, and its oracle:
// after every action, what the window shows (the verdict, the lists of both
// sides) and what it hands to the data sheets (each side's device record
// and catalogue header) must equal what a fresh model shows once brought to
// the same choices by the shortest way a user has. Shared by the model test
// of random walks and by the fuzz target "chemins" (the input's bytes are
// the actions).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainModel.h"
#include "fuzz/Noms.h"

namespace trev::chemins {

// Writes the two database directories of the walks under `racine`: "a/",
// the demonstration database with a third manufacturer of every awkward
// case, and "b/", the same names with other contents. See Chemins.cpp.
void EcritBases(const std::filesystem::path& racine);

// The choices that decide what the window shows: the database directory,
// the function code, the switch, and per side the manufacturer, the type
// and standard positions, the rating and the reference (by their texts; an
// empty text where the list has no selection).
struct TSelection {
    std::string Base;
    int32_t Code = 0;
    bool IInst = true;
    struct TCote {
        std::string Constructeur;
        int Type = 0, Norme = 0;
        std::string Calibre, Reference;
        bool operator==(const TCote&) const = default;
    } Amont, Aval;
    bool operator==(const TSelection&) const = default;
    std::string Texte() const;
};
TSelection Selection(const TMainModel& m);

// The user's actions, by the first byte of each pair (its value modulo
// kNbActions); the second chooses the entry (its value modulo the list's
// count). The picks in the ten lists of both sides and the switch are
// numbered as the database target's moves (fuzz/Noms.h).
using fuzz::kCalibreAmont, fuzz::kCalibreAval, fuzz::kConstructeurAmont, fuzz::kConstructeurAval, fuzz::kIInst,
    fuzz::kNormeAmont, fuzz::kNormeAval, fuzz::kRefAmont, fuzz::kRefAval, fuzz::kTypeAmont, fuzz::kTypeAval;
enum : uint8_t {
    kFonction = fuzz::kSpinner,     // the spinner's function column
    kRepertoire = fuzz::kRecharge,  // the other database directory picked
    kTension,                       // the spinner's voltage column on show
    kNbActions,
};

// A model and what it is started on.
struct TModele {
    explicit TModele(const std::string& base);
    TParametresDemarrage Params;
    TMainModel M;
    // The first show on a stored function code: the spinner, the scan, the
    // reload of both sides; then the window is ready.
    void Demarre(int32_t code, bool iinst);
};

class TMarche {
public:
    // A model started in `racine`/a/ on the function `code`.
    TMarche(const std::filesystem::path& racine, int32_t code);

    // Does what the user can do for (quoi, i) and notes it; returns false
    // when the user could not (a disabled or empty list, a hidden switch).
    bool Agit(uint8_t quoi, uint8_t i);
    // What differs from a fresh model brought to the same choices; empty
    // when nothing does.
    std::string Compare() const;
    // The start and the actions done, one a line.
    std::string Journal() const;
    // The actions done, as (quoi, i).
    const std::vector<std::pair<uint8_t, uint8_t>>& Actions() const { return actions_; }
    TMainModel& Modele() { return m_.M; }

private:
    std::string repA_, repB_;
    TModele m_;
    std::vector<std::string> journal_;
    std::vector<std::pair<uint8_t, uint8_t>> actions_;
};

// A fresh model started in the selection's directory on its function and
// brought to its choices as a user would, list by list; `ecart` tells what
// of the selection it could not reach (empty when it reached all).
std::unique_ptr<TModele> Rejoint(const TSelection& s, std::string& ecart);

// What differs between two models (the verdict, the lists, the records
// and headers handed to the sheets); empty when nothing does.
std::string Differences(const TMainModel& parcouru, const TMainModel& neuf);

}  // namespace trev::chemins
