// Build step: reads the art manifest (assets/art/*.json) with every check of the game's
// own loader and writes it in compact form for the game to read at start-up.
// Usage: art_pack ART_FOLDER PACK_FILE
#include <iostream>

#include "platform/art_pack.h"
#include "platform/library.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: art_pack ART_FOLDER PACK_FILE\n";
    return 2;
  }
  try {
    platform::Library library;
    library.loadFolder(argv[1]);
    platform::writeArtPack(library, argv[1], argv[2]);
  } catch (const platform::ManifestError& e) {
    std::cerr << "art_pack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
