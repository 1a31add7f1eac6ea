// trev_make_demo_db [--help] [--] <directory>
//
// Writes a small demonstration database of two fictional manufacturers into
// the directory (created when missing): every catalogue kind, the pair
// tables of every function and voltage, and the marker file. Only files of
// the database are written, each replaced when it exists. Each catalogue
// holds its records in rating order, as its lists show them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/BaseDemo.h"

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: trev_make_demo_db [--help] [--selection] [--] <directory>\n";

// A first choice on this database for a new installation, in the program's
// own setting names, as trev_register_db takes them: the selectivity at
// 400 V of a 250 A moulded-case breaker over a 63 A one, which the tables
// give as a limit.
constexpr const char* kSelection[] = {
    "CmbxTypeAmont.ItemIndex=int:0",
    "CmbxTypeAval.ItemIndex=int:0",
    "CmbxConstructeur_Name=str:Vorelec 2024 ",
    "CmbxCalibreAmont_Value=str:250",
    "CmbxRefAmont_Value=str:VX250H  EV2.2  3P3D, 4P4D",
    "CmbxConstructeurAval_Name=str:Vorelec 2024 ",
    "CmbxCalibreAval_Value=str:63",
    "CmbxRefAval_Value=str:VX125N  TMV  3P3D, 4P3D, 4P4D",
    "SelectedFunction=int:12",
};

int main(int argc, char** argv) {
    std::string directory;
    bool options = true, given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::printf("%s\nWrites the demonstration database into the directory, created when missing;\n"
                        "only the database's own files there are replaced.\n"
                        "--selection prints a first choice of devices on it, as trev_register_db\n"
                        "takes it, and writes nothing.\n",
                        kUsage);
            return 0;
        } else if (options && arg == "--selection") {
            for (const char* line : kSelection) std::printf("%s\n", line);
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "trev_make_demo_db: unknown option: %s\n%s", argv[i], kUsage);
            return 2;
        } else if (given) {
            std::fprintf(stderr, "trev_make_demo_db: one directory only\n%s", kUsage);
            return 2;
        } else {
            directory = arg;
            given = true;
        }
    }
    if (directory.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const fs::path dir = directory;
    try {
        trev::writer::EcritBaseDemo(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trev_make_demo_db: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", dir.string().c_str());
    return 0;
}
