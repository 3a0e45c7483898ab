// Writes the default "panose.dat" into a folder; the build runs it to fill the installation
// skeleton that every fresh platform root is laid out from.
#include <cstdio>

#include "fontbay/panose/default_database.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (!PanoseInstallDefaultDatabase(argv[1])) {
        std::fprintf(stderr, "could not write panose.dat into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
