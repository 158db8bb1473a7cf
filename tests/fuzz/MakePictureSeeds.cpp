// Writes the picture fuzzer's seeds into the folder given: the tests'
// picture files of each kind, each behind the byte that names its kind.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/shared/PictureFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
    return 2;
  }
  using namespace PictureFiles;
  const struct {
    const char* name;
    char kind;  // 0 bitmap, 1 icon, 2 placeable metafile, 3 enhanced metafile
    std::string bytes;
  } seeds[] = {
      {"bitmap24.bin", 0, Bitmap(7, 3)},
      {"bitmap8.bin", 0, Bitmap(5, 3, 8)},
      {"bitmap-rle8.bin", 0, Bitmap(40, 2, 8, 0x5A7EDC, true)},
      {"icon4.bin", 1, Icon(16)},
      {"icon8.bin", 1, Icon(8, 8)},
      {"icon-sizes.bin", 1, IconFile({{16, 4, IconImage(16)}, {8, 8, IconImage(8, 8)}})},
      {"icon-png.bin", 1, IconFile({{32, 32, PngImage()}})},
      {"metafile.bin", 2, PlaceableMetafile(10, 10)},
      {"enhanced.bin", 3, EnhancedMetafile(10, 10)},
  };
  for (const auto& seed : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
    out << seed.kind << seed.bytes;
    if (!out) return 1;
  }
  return 0;
}
