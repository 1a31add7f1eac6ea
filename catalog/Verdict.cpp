// Temporary stubs: replaced by the device numbers and verdict.
#include "catalog/Model.h"

namespace trev {
void TForm1Model::AfficheResultat() {}
void TForm1Model::LitNumerosAppareil(int32_t&, int32_t&, int32_t&, int32_t&, bool) {}
void TForm1Model::AjusteDisjoncteur(TDisjoncteurRec&) {}
void TForm1Model::AfficheIInst(bool) {}
bool TForm1Model::ChercheIrThMin(const std::string&, const std::string&, double, double&) { return false; }
void TForm1Model::LimiteCalculee() {}
void TForm1Model::ActiveNorme(TListe<>&) {}
}  // namespace trev
