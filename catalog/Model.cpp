/*
 * Sets up the main window's model and holds its small helpers: the process-wide start-up
 * parameters, the result memo's line splitting and joining, the fixed entries of the type, norm
 * and function lists, and the switch handler. The constructor wires both switch notifications to
 * IInstClick, which does nothing until Pret is set, so switch changes during set-up compute no
 * verdict. ChargeEntreeCache passes the model's database directory and base type on to the
 * catalogue cache loader.
 */
#include "catalog/Model.h"

#include <limits>

namespace trev {

TParametresDemarrage& ParametresDemarrage() {
    // A function-local static, built on first call and shared by every default-constructed model.
    static TParametresDemarrage params;
    return params;
}

void TMemo::SetText(const std::string& text) {
    Lines.clear();
    if (text.empty()) return;
    std::size_t start = 0;
    while (true) {
        const auto nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A line ending in CR LF loses its CR too, so "a\r\nb" gives the two lines a and b.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
        if (start == text.size()) break;  // a final line break adds no line
    }
}

std::string TMemo::Text() const {
    std::string out;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (i) out += '\n';
        out += Lines[i];
    }
    return out;
}

TForm1Model::TForm1Model(TParametresDemarrage& params) : Params(params) {
    for (const char* t : {"Disj. boitier moulé", "Disj. ouvert", "modulaire C", "modulaire B", "modulaire D",
                          "Disj. Moteur", "Disj. sans thermique"}) {
        CmbxTypeAmont.Add(t);
        CmbxTypeAval.Add(t);
    }
    // Only the downstream list has the switch entry, at position 7, the type that fills the lists
    // from switch catalogues.
    CmbxTypeAval.Add("Interrupteur");
    for (const char* n : {"EN 60947-2", "EN 60898"}) {
        CmbxNormeAmont.Add(n);
        CmbxNormeAval.Add(n);
    }
    CmbxTypeAmont.SetItemIndex(0);
    CmbxTypeAval.SetItemIndex(0);
    CmbxNormeAmont.SetItemIndex(0);
    CmbxNormeAval.SetItemIndex(0);

    SmoothSpinner.Colonnes[0].Entrees = {"Association", "Sélectivité", "Coordination"};
    SmoothSpinner.Colonnes[1].Entrees = {"240 V", "400 V", "440 V"};
    SmoothSpinner.Colonnes[2].Entrees = {"220 V", "400 V", "Renforcée (400 V)", "440 V"};
    SmoothSpinner.Colonnes[3].Entrees = {"240 V", "400 V", "440 V", "500 V", "690 V"};
    SmoothSpinner.Colonnes[2].Visible = false;
    SmoothSpinner.Colonnes[3].Visible = false;

    Label2.Caption = "I Inst";
    Label7.Caption = "On";
    IInst.OnOn = [this] { IInstClick(); };
    IInst.OnOff = [this] { IInstClick(); };
}

TForm1Model::~TForm1Model() {
    LibereCache(Cache);
    LibereCache(CacheAval);
}

void TForm1Model::ChoisitCote(bool amont) {
    TListe<>& type = amont ? CmbxTypeAmont : CmbxTypeAval;
    TListe<>& norme = amont ? CmbxNormeAmont : CmbxNormeAval;
    const int t = type.ItemIndex();
    const int n = norme.ItemIndex();
    // A position outside 0 to 255 could not fit TypeIndex's byte; -1, no selection, also resets
    // both lists.
    if (t < 0 || t > 255 || n < 0 || n > 255) {
        type.SetItemIndex(0);
        norme.SetItemIndex(0);
        TypeIndex = 0;
        return;
    }
    TypeIndex = static_cast<uint8_t>(t);
}

void TForm1Model::IInstClick() {
    if (!Pret) return;
    AfficheEtatIInst();
    ChargeTables();
    AfficheResultat();
}

void TForm1Model::AfficheEtatIInst() {
    if (IInst.StateOn) {
        Label7.Caption = "On";
        Label7.Couleur = {194, 57, 54};
    } else {
        Label7.Caption = "Off";
        Label7.Couleur = {80, 80, 80};
    }
}

std::string TForm1Model::ChangeExtension(const std::string& name, const std::string& ext) {
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "a.b/c" gains the extension instead
    // of losing ".b/c".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
    return name.substr(0, dot) + ext;
}

void TForm1Model::ChargeEntreeCache(TEntreeCache& entry, const std::string& fileName, TGenreAppareil kind,
                                    TEnteteFichier& entete, const TEntreeCache* autre) {
    trev::ChargeEntreeCache(entry, fileName, kind, entete, Base, TypeBase, autre);
}

}  // namespace trev
