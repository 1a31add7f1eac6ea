// The database scan: the upstream manufacturer list, the hidden list of
// motor-breaker catalogues, the downstream manufacturer list built from the
// upstream choice, and the naming rules of the upstream-only catalogues.
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "catalog/Model.h"
#include "common/TextCore.h"
#include "common/UInfosFiles.h"

namespace trev {
namespace {

// Longest catalogue file name a manufacturer entry holds, in characters.
constexpr std::size_t kLongueurNomMax = 99;

// Reads the header at the start of a catalogue file without taking the
// file from anybody: read-only, nothing written. False when the path is no
// regular file, cannot be opened, is shorter than a header or its format is
// negative.
bool LitEnteteCatalogue(const std::string& path, TEnteteFichier& entete) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    TEnteteFichier lu{};
    in.read(reinterpret_cast<char*>(&lu), sizeof lu);
    if (in.gcount() != static_cast<std::streamsize>(sizeof lu)) return false;
    if (lu.Format < 0) return false;
    entete = lu;
    return true;
}

// The format token of the manufacturer list: field `Format` of
// "\t(Dastrelon)", so format 1 alone has one.
std::string JetonFormat(int16_t format) { return format == 1 ? "(Dastrelon)" : std::string(); }

// "<manufacturer> <year> <format token>".
std::string TexteCatalogue(const TEnteteFichier& e) {
    return e.Fabricant.Value() + " " + e.AnneeCatalogue.Value() + " " + JetonFormat(e.Format);
}

// The file names of `base` matching `masks`, sorted ignoring case, without
// duplicates.
std::unique_ptr<TStringList> ListeFichiers(const std::string& base, const std::string& masks) {
    auto liste = std::make_unique<TStringList>();
    liste->Sorted = true;
    liste->Duplicates = TStringList::TDuplicates::dupIgnore;
    FindFiles(liste.get(), base, masks, false);
    return liste;
}

}  // namespace

void TForm1Model::Init() {
    Base = Params.BaseDonnees;
    if (Base.empty() || Base.back() != '/') Base += '/';
    JvDirectoryEdit1.Text = ShortenPathHook ? ShortenPathHook(Base) : Base;

    // Motor-breaker catalogues: a ".dmt" file counts only when its header
    // says so.
    ListeCataloguesMoteur.clear();
    {
        const auto fichiers = ListeFichiers(Base, "*.dmt");
        for (const std::string& nom : fichiers->Strings()) {
            if (Utf8Length(nom) > kLongueurNomMax) continue;
            TEnteteFichier entete{};
            if (!LitEnteteCatalogue(Base + nom, entete)) continue;
            if (entete.TypeBase != 4) continue;
            ListeCataloguesMoteur.push_back(TexteCatalogue(entete) + " " + nom);
        }
    }

    // Breaker catalogues: the first file in name order wins among those
    // that display alike.
    Cmbx_Constructeur.Clear();
    {
        const auto fichiers = ListeFichiers(Base, "*.dug;*.dmi;*.dmd");
        for (const std::string& nom : fichiers->Strings()) {
            if (Utf8Length(nom) > kLongueurNomMax) continue;
            TEnteteFichier entete{};
            if (!LitEnteteCatalogue(Base + nom, entete)) continue;
            std::string texte = TexteCatalogue(entete);
            if (Cmbx_Constructeur.IndexOf(texte) >= 0) continue;
            Cmbx_Constructeur.Add(std::move(texte),
                                  std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{nom, entete.TypeBase}));
        }
    }

    const int k = Cmbx_Constructeur.IndexOf(ConstructeurAmont);
    Cmbx_Constructeur.SetItemIndex(k >= 0 ? k : 0);
}

void TForm1Model::RemplitConstructeursAval() {
    TListe<TEntreeConstructeur>& aval = Cmbx_ConstructeurAval;
    aval.Clear();

    const TEntreeConstructeur* amont = Cmbx_Constructeur.SelectedObject();
    if (!amont) {
        // No upstream catalogue (an empty directory): nothing to offer.
        aval.SetEnabled(false);
        return;
    }
    aval.Add(Cmbx_Constructeur.SelectedText(), std::make_unique<TEntreeConstructeur>(*amont));

    // Whether the manufacturer offers its motor catalogue is its own
    // catalogue's word, whatever was read last: a catalogue already in the
    // record cache (read for the other side, or before) is not read again,
    // and a reload after a change of directory would keep the previous
    // directory's value.
    TypeBase = amont->TypeBase;
    if (TypeBase == 3) {
        // The manufacturer's motor catalogue: "tl" and the upstream name
        // from its first digit on (its last character when it has none).
        const std::string& fichier = amont->NomFichier;
        const auto chiffre = fichier.find_first_of("0123456789");
        std::string suffixe;
        if (chiffre != std::string::npos) {
            suffixe = fichier.substr(chiffre);
        } else if (!fichier.empty()) {
            // Last character, whole even when it takes several bytes.
            std::size_t debut = fichier.size() - 1;
            while (debut > 0 && (static_cast<unsigned char>(fichier[debut]) & 0xC0) == 0x80) --debut;
            suffixe = fichier.substr(debut);
        }
        const std::string cherche = ChangeExtension("tl" + suffixe, "");
        // The first line holding that text as written; the names of a
        // database may come in any case, so failing that the first line
        // holding it ignoring the case of ASCII letters.
        const std::string chercheMaj = UpperAscii(cherche);
        const std::string* trouvee = nullptr;
        std::size_t pos = std::string::npos;
        for (const bool ignoreCasse : {false, true}) {
            for (const std::string& ligne : ListeCataloguesMoteur) {
                pos = ignoreCasse ? UpperAscii(ligne).find(chercheMaj) : ligne.find(cherche);
                if (pos == std::string::npos) continue;
                trouvee = &ligne;
                break;
            }
            if (trouvee) break;
        }
        if (trouvee) {
            std::string texte = trouvee->substr(0, pos);
            if (aval.IndexOf(texte) < 0)
                aval.Add(std::move(texte), std::make_unique<TEntreeConstructeur>(TEntreeConstructeur{trouvee->substr(pos)}));
        }
        aval.SetEnabled(aval.Count() > 1);
    } else {
        aval.SetEnabled(false);
    }

    aval.SetItemIndex(0);
    if (aval.Enabled()) {
        const int k = aval.IndexOf(ConstructeurAval);
        aval.SetItemIndex(k >= 0 ? k : 0);
    }
}

int TForm1Model::IndexConstructeur(const TListe<TEntreeConstructeur>& liste, const std::string& name) {
    for (int i = 0; i < liste.Count(); ++i) {
        const TEntreeConstructeur* entree = liste.Object(i);
        if (entree && SameTextLocale(ChangeExtension(entree->NomFichier, ""), name)) return i;
    }
    return -1;
}

std::string TForm1Model::NomBaseCatalogue(const std::string& fileName) {
    std::string nom = ChangeExtension(fileName, "");
    if (!nom.empty() && nom.back() == 'a') nom.pop_back();
    return nom;
}

bool TForm1Model::EstCatalogueAmont(const std::string& fileName) {
    const std::string nom = ChangeExtension(fileName, "");
    return !nom.empty() && nom.back() == 'a';
}

}  // namespace trev
