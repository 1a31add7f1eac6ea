/*
 * Keeps a settings store over one registry key of one hive. Reads go through a key opened
 * read-only on the first read and kept for later reads. Writes are queued in order until Termine
 * opens the key for writing, writes each value by its variant type, flushes and closes it.
 * RacineIndex turns the stored hive number into a hive.
 */
#include "app/StockageRegistre.h"

#include "app/Environnement.h"
#include "platform/Registry.h"

namespace trev {

// Numbers 1 and 4, and any number not listed, give the current user.
TRacine RacineIndex(int index) {
    switch (index) {
    case 0: return TRacine::ClassesRoot;
    case 2: return TRacine::LocalMachine;
    case 3: return TRacine::Users;
    case 5: return TRacine::CurrentConfig;
    case 6: return TRacine::DynData;
    default: return TRacine::CurrentUser;
    }
}

TStockageRegistre::TStockageRegistre(int racine, std::string cle, std::string chemin)
    : racine_(RacineIndex(racine)), cle_(std::move(cle)) {
    // For example, key "A" with path "B" gives "A\B".
    if (!chemin.empty()) cle_ += "\\" + chemin;
}

TStockageRegistre::~TStockageRegistre() = default;

std::optional<TValeur> TStockageRegistre::Lit(const std::string& nom) {
    try {
        // A key that fails to open is remembered, and later reads return no value without trying
        // again.
        if (!lecture_) {
            lecture_ = std::make_unique<TRegistry>(HandleRacine(racine_));
            lectureOuverte_ = lecture_->OpenKeyReadOnly(cle_);
        }
        if (!lectureOuverte_ || !lecture_->ValueExists(nom)) return std::nullopt;
        switch (lecture_->GetDataType(nom)) {
        case TRegDataType::rdString: return TValeur(lecture_->ReadString(nom));
        case TRegDataType::rdInteger: return TValeur(lecture_->ReadInteger(nom));
        case TRegDataType::rdFloat: return TValeur(lecture_->ReadFloat(nom));
        case TRegDataType::rdBoolean: return TValeur(lecture_->ReadBool(nom));
        default: return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TStockageRegistre::Ecrit(const std::string& nom, const TValeur& valeur) {
    aEcrire_.emplace_back(nom, valeur);
}

bool TStockageRegistre::Termine() {
    // With nothing queued, the hive is never opened and the save counts as done.
    if (aEcrire_.empty()) return true;
    TRegistry reg(HandleRacine(racine_));
    if (!reg.OpenKey(cle_, true)) throw ERegistryException("the settings key cannot be opened");
    for (const auto& [nom, valeur] : aEcrire_) {
        if (const auto* s = std::get_if<std::string>(&valeur))
            reg.WriteString(nom, *s);
        else if (const auto* i = std::get_if<int32_t>(&valeur))
            reg.WriteInteger(nom, *i);
        else if (const auto* f = std::get_if<double>(&valeur))
            reg.WriteFloat(nom, *f);
        else
            reg.WriteBool(nom, std::get<bool>(valeur));
    }
    // The queue is emptied before the flush, so a failed flush leaves nothing queued to write
    // again.
    aEcrire_.clear();
    const bool ok = reg.Flush();
    reg.CloseKey();
    return ok;
}

}  // namespace trev
