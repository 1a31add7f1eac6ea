// Temporary stubs: replaced by the database scan.
#include "catalog/Model.h"

namespace trev {
void TForm1Model::Init() {}
void TForm1Model::RemplitConstructeursAval() {}
int TForm1Model::IndexConstructeur(const TListe<TEntreeConstructeur>&, const std::string&) { return -1; }
std::string TForm1Model::NomBaseCatalogue(const std::string&) { return {}; }
bool TForm1Model::EstCatalogueAmont(const std::string&) { return false; }
}  // namespace trev
