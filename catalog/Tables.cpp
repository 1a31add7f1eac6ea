// Temporary stubs: replaced by the function codes and pair tables.
#include "catalog/Model.h"

namespace trev {
int TForm1Model::LitCodeFonction() { return 0; }
void TForm1Model::MemoriseAval() {}
void TForm1Model::RestaureTypeAval() {}
void TForm1Model::ChargeTables() {}
int32_t TForm1Model::ChargeFichierFlux(const std::string&, uint16_t, std::vector<uint8_t>&) { return 0; }
}  // namespace trev
