// Temporary stubs: replaced by the device lists of one side.
#include "catalog/Model.h"

namespace trev {
double TForm1Model::RemplitListesAppareils(bool amont) { return amont ? CalibreAmont : CalibreAval; }
int TForm1Model::ChercheReference(const TListe<TItemReference>&, const std::string&) { return 0; }
int TForm1Model::IndexReference(const TListe<TItemReference>&, const std::string&) { return -1; }
std::vector<std::string> TForm1Model::DecoupeTexte(const std::string&, const std::string&) { return {}; }
int TForm1Model::PosSeparateur(const std::string&, const std::string&, int) { return 0; }
}  // namespace trev
