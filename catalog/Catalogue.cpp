// Temporary stubs: replaced by the catalogue reader and record cache.
#include "catalog/Catalogue.h"

namespace trev {
uint16_t LitFichierAppareils(const std::string&, uint16_t, TListeDisjoncteurs&, TEnteteFichier& e) { e = {}; return 0; }
uint16_t LitFichierAppareils(const std::string&, uint16_t, TListeInterrupteurs&, TEnteteFichier& e) { e = {}; return 0; }
void LibereListeDisjoncteurs(uint16_t, std::unique_ptr<TListeDisjoncteurs>& l) { l.reset(); }
void LibereListeInterrupteurs(uint16_t, std::unique_ptr<TListeInterrupteurs>& l) { l.reset(); }
void ChargeEntreeCache(TEntreeCache&, const std::string&, TGenreAppareil, TEnteteFichier&, const std::string&, uint16_t&) {}
void LibereCache(TCache& cache) { for (auto& e : cache) { e.ListeDisj.reset(); e.ListeInter.reset(); } }
}  // namespace trev
