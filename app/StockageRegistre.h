// The form storage's store over the registry: the values under one key of
// one hive, chosen by the settings store's hive number (IndexRacine).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Demarrage.h"
#include "app/FormStorage.h"

namespace trev {

class TRegistry;

// The hive of a settings store's hive number: 0 classes root, 1 current
// user, 2 local machine, 3 users, 5 current configuration, 6 dynamic data;
// any other number the current user.
TRacine RacineIndex(int index);

class TStockageRegistre : public IStockage {
public:
    // The values sit under `cle`, or under `cle`\`chemin` when a path is
    // given.
    TStockageRegistre(int racine, std::string cle, std::string chemin = {});
    ~TStockageRegistre() override;

    // Reads through a key opened for reading only; a hive or key that does
    // not open, or cannot be read, has no value.
    std::optional<TValeur> Lit(const std::string& nom) override;
    // Kept until Termine, which writes every value kept into the key
    // (created when missing) and then the hive file, as a whole: a save
    // that stops before Termine writes nothing. Termine raises
    // ERegistryException for a hive this platform does not keep.
    void Ecrit(const std::string& nom, const TValeur& valeur) override;
    // Writes the hive file as a whole; false when it could not be written.
    bool Termine() override;

private:
    TRacine racine_;
    std::string cle_;
    std::unique_ptr<TRegistry> lecture_;
    bool lectureOuverte_ = false;
    std::vector<std::pair<std::string, TValeur>> aEcrire_;
};

}  // namespace trev
