// Picture files: the kind by extension, then the content checked against
// the kind's headers. Every size the headers give is checked against the
// file's length in 64 bits before the system reads anything, so a file cut
// short or made to lie cannot make the system read past its end.
#include "platform/Pictures.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"

namespace {

const char Truncated[] = "the file is truncated";

// Little-endian fields; the caller has checked that they lie in the data.
uint32_t U16(const std::string& d, size_t at) {
  return static_cast<uint8_t>(d[at]) | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8;
}
uint32_t U32(const std::string& d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }
int32_t I32(const std::string& d, size_t at) { return static_cast<int32_t>(U32(d, at)); }
int32_t I16(const std::string& d, size_t at) { return static_cast<int16_t>(U16(d, at)); }

// Bytes of one row of pixels, padded to 32 bits.
uint64_t Stride(uint64_t width, uint32_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

bool ValidDepth(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Pictures larger than this are refused rather than allocated.
const int32_t MaxSide = 16384;

TPictureKind KindOf(const std::string& path) {
  const size_t dot = path.find_last_of(".\\/");
  std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : std::string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static const char* const known[] = {"bmp", "ico", "wmf", "emf"};
  for (int i = 0; i < 4; ++i)
    if (ext == known[i]) return static_cast<TPictureKind>(i);
  RaisePictureError(path, ext.empty() ? "its name has no picture extension (bmp, ico, wmf or emf)"
                                      : "unknown picture file extension (." + ext + ")");
}

void CheckBitmap(TPictureFile& f) {
  const std::string& d = f.Data;
  if (d.size() < 2 || d[0] != 'B' || d[1] != 'M') RaisePictureError(f.Path, "it is not a bitmap file");
  if (d.size() < 14 + 40) RaisePictureError(f.Path, Truncated);
  const uint32_t headerSize = U32(d, 14), bits = U16(d, 28), compression = U32(d, 30);
  const int32_t width = I32(d, 18), height = I32(d, 22);
  if (headerSize < 40 || U16(d, 26) != 1) RaisePictureError(f.Path, "it is not a bitmap file");
  const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (!ValidDepth(bits) || !(compression == 0 || rle || (compression == 3 && (bits == 16 || bits == 32))))
    RaisePictureError(f.Path, "the kind of bitmap is not supported");
  if (width <= 0 || width > MaxSide || height == 0 || height < -MaxSide || height > MaxSide)
    RaisePictureError(f.Path, "the bitmap's size is not supported");
  uint64_t colours = U32(d, 46);
  if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
  if (bits > 8) colours = 0;
  const uint64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
  const uint64_t tableEnd = 14 + uint64_t(headerSize) + masks + colours * 4;
  uint64_t pixels = U32(d, 10);
  if (pixels == 0) pixels = tableEnd;
  const uint64_t rows = height < 0 ? 0ull - static_cast<int64_t>(height) : static_cast<uint64_t>(height);
  const uint64_t imageSize = rle ? U32(d, 34) : Stride(width, bits) * rows;
  if (rle && height < 0) RaisePictureError(f.Path, "the kind of bitmap is not supported");
  if (imageSize == 0 || pixels < 14 + uint64_t(headerSize) || tableEnd > d.size() || pixels + imageSize > d.size())
    RaisePictureError(f.Path, Truncated);
  f.Offset = 14;
  f.BitsOffset = static_cast<size_t>(pixels);
  f.Size = TSize{width, static_cast<int>(rows)};
}

void CheckIcon(TPictureFile& f) {
  const std::string& d = f.Data;
  if (d.size() < 6 || U16(d, 0) != 0 || U16(d, 2) != 1 || U16(d, 4) == 0)
    RaisePictureError(f.Path, "it is not an icon file");
  const uint64_t count = U16(d, 4), directoryEnd = 6 + 16 * count;
  if (directoryEnd > d.size()) RaisePictureError(f.Path, Truncated);
  for (uint64_t i = 0; i < count; ++i) {
    const size_t entry = static_cast<size_t>(6 + 16 * i);
    const uint64_t length = U32(d, entry + 8), at = U32(d, entry + 12);
    if (at < directoryEnd || length < 8 || at + length > d.size()) RaisePictureError(f.Path, Truncated);
    const size_t image = static_cast<size_t>(at);
    if (d.compare(image, 4, "\x89PNG") == 0) continue;  // the system decodes PNG images itself
    // A bitmap of twice the icon's height: the colour image, then the mask.
    if (length < 40 || U32(d, image) != 40) RaisePictureError(f.Path, "it is not an icon file");
    const int32_t width = I32(d, image + 4), height = I32(d, image + 8) / 2;
    const uint32_t bits = U16(d, image + 14);
    if (width <= 0 || width > 1024 || height <= 0 || height > 1024 || !ValidDepth(bits))
      RaisePictureError(f.Path, "the kind of icon is not supported");
    uint64_t colours = U32(d, image + 32);
    if (bits > 8) colours = 0;
    else if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    const uint64_t needed = 40 + colours * 4 + (Stride(width, bits) + Stride(width, 1)) * uint64_t(height);
    if (needed > length) RaisePictureError(f.Path, Truncated);
  }
  const uint32_t width = static_cast<uint8_t>(d[6]), height = static_cast<uint8_t>(d[7]);
  f.Size = TSize{width ? static_cast<int>(width) : 256, height ? static_cast<int>(height) : 256};
}

// A size in pixels on this screen from a length in units per inch.
int Pixels(int64_t length, int64_t unitsPerInch) {
  if (length < 0) length = -length;
  const int64_t pixels = length * Platform::ScreenPixelsPerInch() / unitsPerInch;
  return pixels > MaxSide ? MaxSide : static_cast<int>(pixels);
}

void CheckMetafile(TPictureFile& f) {
  const std::string& d = f.Data;
  // Only placeable metafiles say how large they are meant to be.
  if (d.size() < 4 || U32(d, 0) != 0x9AC6CDD7u) RaisePictureError(f.Path, "it is not a placeable metafile");
  if (d.size() < 22 + 18) RaisePictureError(f.Path, Truncated);
  const uint32_t inch = U16(d, 14);
  if (inch == 0 || (U16(d, 22) != 1 && U16(d, 22) != 2) || U16(d, 24) != 9)
    RaisePictureError(f.Path, "it is not a placeable metafile");
  const uint64_t length = uint64_t(U32(d, 28)) * 2;
  if (length < 18 || 22 + length > d.size()) RaisePictureError(f.Path, Truncated);
  f.Offset = 22;
  f.Size = TSize{Pixels(I16(d, 10) - I16(d, 6), inch), Pixels(I16(d, 12) - I16(d, 8), inch)};
}

void CheckEnhMetafile(TPictureFile& f) {
  const std::string& d = f.Data;
  if (d.size() < 4 || U32(d, 0) != 1) RaisePictureError(f.Path, "it is not an enhanced metafile");
  if (d.size() < 88) RaisePictureError(f.Path, Truncated);
  const uint64_t headerSize = U32(d, 4), length = U32(d, 48);
  if (U32(d, 40) != 0x464D4520u || headerSize < 88 || length < headerSize)
    RaisePictureError(f.Path, "it is not an enhanced metafile");
  if (length > d.size()) RaisePictureError(f.Path, Truncated);
  // The frame is given in hundredths of a millimetre.
  f.Size = TSize{Pixels(int64_t(I32(d, 32)) - I32(d, 24), 2540), Pixels(int64_t(I32(d, 36)) - I32(d, 28), 2540)};
}

}  // namespace

void RaisePictureError(const std::string& path, const std::string& reason) {
  throw EInvalidGraphic("Cannot load the picture \"" + path + "\": " + reason);
}

TPictureFile CheckPictureFile(const std::string& path, std::string data) {
  TPictureFile f;
  f.Path = path;
  f.Kind = KindOf(path);
  f.Data = std::move(data);
  if (f.Data.empty()) RaisePictureError(path, "the file is empty");
  static void (*const checks[])(TPictureFile&) = {CheckBitmap, CheckIcon, CheckMetafile, CheckEnhMetafile};
  checks[static_cast<int>(f.Kind)](f);
  return f;
}

TPictureFile ReadPictureFile(const std::string& path) {
  KindOf(path);  // an unknown kind is refused before the file is touched
  const uint32_t attributes = Platform::GetFileAttributes(path);
  if (attributes != Platform::InvalidFileAttributes && (attributes & Platform::FileAttributeDirectory))
    RaisePictureError(path, "it is a folder, not a file");
  std::string data, reason;
  if (!Platform::ReadWholeFile(path, data, reason)) RaisePictureError(path, reason);
  return CheckPictureFile(path, std::move(data));
}
