// The data sheets of the database that the target "base" builds from its
// input (same input, same checks), after the first show and a few moves.
#define TREV_FUZZ_FICHES 1
#include "fuzz/BaseFuzz.cpp"
