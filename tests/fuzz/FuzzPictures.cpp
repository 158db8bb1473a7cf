// Fuzzes the checks of picture files. The first byte chooses the kind
// (bitmap, icon, placeable metafile, enhanced metafile), the rest is the
// file. Whatever the checks accept, a strict reader of its own computes
// every byte the system's decoders read of it (headers, masks, colour
// tables, pixels, icon images, metafile records) and requires each to lie
// within the bytes the program hands the system: a read the checks let
// through stops the run with the input kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Exceptions.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

// The checks size metafiles by the screen; a fixed one keeps runs alike.
int Platform::ScreenPixelsPerInch() { return 96; }

namespace {

#define Require(condition) Check(condition, #condition)
void Check(bool condition, const char* text) {
  if (condition) return;
  std::fprintf(stderr, "read outside the bytes given: %s\n", text);
  std::abort();
}

// Little-endian fields; a field must itself lie within the data.
struct TReader {
  const std::string& Data;
  uint64_t U16(uint64_t at) const {
    Require(at + 2 <= Data.size());
    return uint64_t(uint8_t(Data[at])) | uint64_t(uint8_t(Data[at + 1])) << 8;
  }
  uint64_t U32(uint64_t at) const { return U16(at) | U16(at + 2) << 16; }
  int64_t I32(uint64_t at) const { return int32_t(uint32_t(U32(at))); }
};

uint64_t RowBytes(int64_t width, uint64_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

// The colour table's entries the system reads after a bitmap header: as
// many as the header says, at any depth; up to 8 bits per pixel the full
// table when it says none.
uint64_t TableEntries(const TReader& r, uint64_t header) {
  const uint64_t used = r.U32(header + 32), bits = r.U16(header + 14);
  return used == 0 && bits <= 8 ? uint64_t(1) << bits : used;
}

void ReadBitmap(const TPictureFile& f) {
  const TReader r{f.Data};
  const uint64_t header = f.Offset, headerSize = r.U32(header), bits = r.U16(header + 14);
  const uint64_t compression = r.U32(header + 16);
  const int64_t width = r.I32(header + 4), height = r.I32(header + 8);
  Require(header == 14 && headerSize >= 40 && width > 0 && height != 0);
  // The program copies the bytes from the header to the pixels for the
  // system: the header, masks and table must lie within that copy.
  const uint64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
  const uint64_t tableEnd = header + headerSize + masks + TableEntries(r, header) * 4;
  Require(tableEnd <= f.BitsOffset);
  Require(f.BitsOffset <= f.Data.size());
  const uint64_t rows = height < 0 ? uint64_t(-height) : uint64_t(height);
  if (compression == 1 || compression == 2) {
    // Run-length pixels are read up to the size the header gives.
    const uint64_t size = r.U32(header + 20);
    Require(size > 0 && f.BitsOffset + size <= f.Data.size());
  } else {
    Require(f.BitsOffset + RowBytes(width, bits) * rows <= f.Data.size());
  }
  Require(uint64_t(f.Size.Width) == uint64_t(width) && uint64_t(f.Size.Height) == rows);
}

void ReadIcon(const TPictureFile& f) {
  const TReader r{f.Data};
  const uint64_t count = r.U16(4);
  // The system may choose any image: each must be whole.
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t entry = 6 + 16 * i, length = r.U32(entry + 8), at = r.U32(entry + 12);
    Require(at + length <= f.Data.size());
    Require(length >= 8);
    if (r.U32(at) == 0x474E5089) continue;  // PNG: the system's decoder is given the entry's length
    Require(length >= 40 && r.U32(at) == 40 && r.U32(at + 16) == 0);
    const int64_t width = r.I32(at + 4), height = r.I32(at + 8) / 2;
    const uint64_t bits = r.U16(at + 14);
    Require(width > 0 && height > 0);
    const uint64_t end = 40 + TableEntries(r, at) * 4 + (RowBytes(width, bits) + RowBytes(width, 1)) * uint64_t(height);
    Require(end <= length);
  }
}

void ReadMetafile(const TPictureFile& f) {
  const TReader r{f.Data};
  Require(f.Offset == 22);
  // The records, as many words as the metafile's header says.
  const uint64_t words = r.U32(22 + 6);
  Require(words >= 9 && 22 + words * 2 <= f.Data.size());
}

void ReadEnhMetafile(const TPictureFile& f) {
  const TReader r{f.Data};
  const uint64_t length = r.U32(48);
  Require(length >= 88 && r.U32(4) <= length && length <= f.Data.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const paths[] = {"C:\\m\\p.bmp", "C:\\m\\p.ico", "C:\\m\\p.wmf", "C:\\m\\p.emf"};
  const char* path = paths[data[0] % 4];
  TPictureFile file;
  try {
    // On the heap at its exact length, where the sanitizer sees a read past it.
    file = CheckPictureFile(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const EInvalidGraphic& e) {
    Require(e.Message().find(path) != std::string::npos);
    return 0;
  }
  static void (*const readers[])(const TPictureFile&) = {ReadBitmap, ReadIcon, ReadMetafile, ReadEnhMetafile};
  readers[static_cast<int>(file.Kind)](file);
  return 0;
}
