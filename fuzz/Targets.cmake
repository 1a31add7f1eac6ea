# The fuzz targets: each entry point file with the libraries it exercises.
# Included by fuzz/CMakeLists.txt (the libFuzzer programs of the fuzz build)
# and by tests/fuzz/CMakeLists.txt (the replay programs of every build).
set(TREV_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TREV_FUZZ_TARGETS catalogue tables base demarrage texte reglages grille liaison coller
    fiches langue version placement repertoire inscription chemins)
set(TREV_FUZZ_catalogue_SOURCE CatalogueFuzz.cpp)
set(TREV_FUZZ_catalogue_LIBS catalog platform)
set(TREV_FUZZ_tables_SOURCE TablesFuzz.cpp)
set(TREV_FUZZ_tables_LIBS catalog trevwriter)
set(TREV_FUZZ_base_SOURCE BaseFuzz.cpp)
set(TREV_FUZZ_base_LIBS app_model sheets)
set(TREV_FUZZ_demarrage_SOURCE DemarrageFuzz.cpp)
set(TREV_FUZZ_demarrage_LIBS app_model)
set(TREV_FUZZ_texte_SOURCE TexteFuzz.cpp)
set(TREV_FUZZ_texte_LIBS common_text)
set(TREV_FUZZ_reglages_SOURCE ReglagesFuzz.cpp)
set(TREV_FUZZ_reglages_LIBS app trevwriter)
set(TREV_FUZZ_grille_SOURCE GrilleFuzz.cpp)
set(TREV_FUZZ_grille_LIBS gridlib_core)
set(TREV_FUZZ_liaison_SOURCE LiaisonFuzz.cpp)
set(TREV_FUZZ_liaison_LIBS sheets trevwriter)
set(TREV_FUZZ_coller_SOURCE CollerFuzz.cpp)
set(TREV_FUZZ_coller_LIBS sheets trevwriter)
set(TREV_FUZZ_fiches_SOURCE FichesFuzz.cpp)
set(TREV_FUZZ_fiches_LIBS app_model sheets)
set(TREV_FUZZ_langue_SOURCE LangueFuzz.cpp)
set(TREV_FUZZ_langue_LIBS common platform)
set(TREV_FUZZ_version_SOURCE VersionFuzz.cpp)
set(TREV_FUZZ_version_LIBS common platform)
set(TREV_FUZZ_placement_SOURCE PlacementFuzz.cpp)
set(TREV_FUZZ_placement_LIBS app)
set(TREV_FUZZ_repertoire_SOURCE RepertoireFuzz.cpp)
set(TREV_FUZZ_repertoire_LIBS app_model)
set(TREV_FUZZ_inscription_SOURCE InscriptionFuzz.cpp)
set(TREV_FUZZ_inscription_LIBS trev_register_db_path)
set(TREV_FUZZ_chemins_SOURCE CheminsFuzz.cpp)
set(TREV_FUZZ_chemins_LIBS trev_chemins)

# Shared by the targets and the replay programs: the input reader and the
# temporary directory.
if(NOT TARGET trev_fuzz_support)
  add_library(trev_fuzz_support STATIC ${TREV_FUZZ_DIR}/Support.cpp)
  target_link_libraries(trev_fuzz_support PUBLIC trev_settings)
endif()

# The walk of user actions over the main window's model and its oracle,
# shared with the model test of random walks.
if(NOT TARGET trev_chemins)
  add_library(trev_chemins STATIC ${TREV_FUZZ_DIR}/Chemins.cpp)
  target_link_libraries(trev_chemins PUBLIC app_model trevwriter)
endif()

# Writes the committed seeds: trev_fuzz_seeds <fuzz directory>.
if(NOT TARGET trev_fuzz_seeds)
  add_executable(trev_fuzz_seeds ${TREV_FUZZ_DIR}/MakeSeeds.cpp)
  target_link_libraries(trev_fuzz_seeds PRIVATE trevwriter)
  set_target_properties(trev_fuzz_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endif()
