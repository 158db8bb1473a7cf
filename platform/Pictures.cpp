// Picture files: the kind by extension, then the content checked against
// the kind's headers. Every part the headers name is checked against the
// file's length before the system reads anything, without overflow (the
// file is below 2 GB, header sizes and counts are bounded first), so a file
// cut short or made to lie cannot make the system read past its end.
#include "platform/Pictures.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

const char Truncated[] = "the file is truncated";
const char NotBitmap[] = "it is not a bitmap file";
const char NotIcon[] = "it is not an icon file";
const char NotMetafile[] = "it is not a placeable metafile";
const char NotEnhMetafile[] = "it is not an enhanced metafile";
const char Unsupported[] = "the kind of picture is not supported";
const char PixelsInHeaders[] = "its pixels begin inside its headers";

// Pictures larger than this are refused rather than allocated.
const int32_t MaxSide = 16384;

// The file's bytes, read as little-endian fields; a field beyond the end
// reads as 0 (the lengths are checked before any field matters).
struct TBytes {
  const std::string& Data;
  const std::string& Path;
  uint32_t U16(uint32_t at) const {
    if (at >= Data.size() || Data.size() - at < 2) return 0;
    return static_cast<uint8_t>(Data[at]) | static_cast<uint32_t>(static_cast<uint8_t>(Data[at + 1])) << 8;
  }
  uint32_t U32(uint32_t at) const { return U16(at) | U16(at + 2) << 16; }
  // A big-endian field, as PNG writes them.
  uint32_t B32(uint32_t at) const {
    const uint32_t v = U32(at);
    return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
  }
  int32_t I32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }
  int32_t I16(uint32_t at) const { return static_cast<int16_t>(U16(at)); }
  // Raises the reason unless ok.
  void Need(bool ok, const char* reason) const {
    if (!ok) RaisePictureError(Path, reason);
  }
  // Raises Truncated unless the file holds length bytes at at.
  void Holds(uint32_t at, uint32_t length) const { Need(at <= Data.size() && length <= Data.size() - at, Truncated); }
};

// Bytes of one row of pixels, padded to 32 bits (width at most 16384).
uint32_t Stride(uint32_t width, uint32_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

// The colour table's entries after a bitmap header at the offset, counted
// as the system reads them: as many as the header says at any depth (the
// table is read even where the pixels need none), the full table up to 8
// bits per pixel when it says none.
uint64_t Colours(const TBytes& b, uint32_t header, uint32_t bits) {
  const uint32_t used = b.U32(header + 32);
  return used == 0 && bits <= 8 ? 1u << bits : used;
}

bool ValidDepth(uint32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

void CheckBitmap(TPictureFile& f, const TBytes& b) {
  b.Need(b.U16(0) == 0x4D42, NotBitmap);  // "BM"
  b.Holds(0, 14 + 40);
  const uint32_t headerSize = b.U32(14), bits = b.U16(28), compression = b.U32(30);
  const int32_t width = b.I32(18), height = b.I32(22);
  // The largest header there is, the fifth version, has 124 bytes.
  b.Need(headerSize >= 40 && headerSize <= 124 && b.U16(26) == 1, NotBitmap);
  const bool rle = height > 0 && ((compression == 1 && bits == 8) || (compression == 2 && bits == 4));
  b.Need(ValidDepth(bits) && (compression == 0 || rle || (compression == 3 && (bits == 16 || bits == 32))) &&
             width > 0 && width <= MaxSide && height != 0 && height >= -MaxSide && height <= MaxSide,
         Unsupported);
  const uint32_t rows = height < 0 ? -height : height;
  // The header, the three colour masks a 40-byte header leaves to follow
  // it, the colour table: all read by the system before the pixels, which
  // must start after them.
  const uint64_t tableEnd =
      14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0) + Colours(b, 14, bits) * 4;
  b.Need(tableEnd <= b.Data.size(), Truncated);
  const uint32_t pixels = b.U32(10) ? b.U32(10) : static_cast<uint32_t>(tableEnd);
  const uint32_t imageSize = rle ? b.U32(34) : Stride(width, bits) * rows;
  b.Need(imageSize > 0, Truncated);
  b.Need(pixels >= tableEnd, PixelsInHeaders);
  b.Holds(pixels, imageSize);
  f.Offset = 14;
  f.BitsOffset = pixels;
  f.Size = TSize{width, static_cast<int>(rows)};
}

// A PNG image inside an icon, of length bytes at at: the signature, then
// the header chunk (its length, "IHDR", 13 bytes, a check sum the system's
// decoder tests), which must give a size an icon image can have and a depth
// its colour type allows. Before the system is given it: a few bytes of
// compressed pixels could otherwise make it inflate 20000 x 20000 of them.
void CheckPngImage(const TBytes& b, uint32_t at, uint32_t length) {
  b.Need(length >= 8 + 8 + 13 + 4, Truncated);
  b.Need(b.U32(at + 4) == 0x0A1A0A0D && b.B32(at + 8) == 13 && b.U32(at + 12) == 0x52444849, NotIcon);
  const uint32_t width = b.B32(at + 16), height = b.B32(at + 20), depth = b.U16(at + 24) & 0xFF,
                 colour = b.U16(at + 24) >> 8;
  // The depths each colour type allows, one bit per depth: grey 1 to 16,
  // RGB 8 or 16, a palette 1 to 8, grey with alpha and RGBA 8 or 16.
  static const uint32_t depths[7] = {0x10116, 0, 0x10100, 0x116, 0x10100, 0, 0x10100};
  b.Need(width >= 1 && width <= 256 && height >= 1 && height <= 256 && colour <= 6 && depth <= 16 &&
             (depths[colour] >> depth & 1) && b.U16(at + 26) == 0 && (b.U16(at + 28) & 0xFF) <= 1,
         Unsupported);
}

void CheckIcon(TPictureFile& f, const TBytes& b) {
  const uint32_t count = b.U16(4), directoryEnd = 6 + 16 * count;
  b.Need(b.U16(0) == 0 && b.U16(2) == 1 && count > 0, NotIcon);
  b.Holds(0, directoryEnd);
  for (uint32_t entry = 6; entry < directoryEnd; entry += 16) {
    const uint32_t length = b.U32(entry + 8), at = b.U32(entry + 12);
    b.Need(at >= directoryEnd && length >= 8, NotIcon);
    b.Holds(at, length);
    // A PNG image (icon editors save the largest sizes so): the system
    // decodes it itself (since Windows Vista, and Wine), given the entry's
    // bytes and length only.
    if (b.U32(at) == 0x474E5089) {
      CheckPngImage(b, at, length);
      continue;
    }
    // A bitmap of twice the icon's height: the colour image, then the mask,
    // uncompressed, all of it within the entry.
    const int32_t width = b.I32(at + 4), doubled = b.I32(at + 8), height = doubled / 2;
    const uint32_t bits = b.U16(at + 14);
    b.Need(length >= 40 && b.U32(at) == 40 && b.U16(at + 12) == 1, NotIcon);
    b.Need(width > 0 && width <= 1024 && height > 0 && height <= 1024 && doubled % 2 == 0 && ValidDepth(bits) &&
               b.U32(at + 16) == 0,
           Unsupported);
    b.Need(40 + Colours(b, at, bits) * 4 + uint64_t(Stride(width, bits) + Stride(width, 1)) * height <= length,
           Truncated);
  }
  const int width = static_cast<uint8_t>(f.Data[6]), height = static_cast<uint8_t>(f.Data[7]);
  f.Size = TSize{width ? width : 256, height ? height : 256};
}

// A length in pixels of this screen from a length in units per inch.
int Pixels(int64_t length, int64_t unitsPerInch) {
  if (length < 0) length = -length;
  const int64_t pixels = length * Platform::ScreenPixelsPerInch() / unitsPerInch;
  return pixels > MaxSide ? MaxSide : static_cast<int>(pixels);
}

void CheckMetafile(TPictureFile& f, const TBytes& b) {
  // Only placeable metafiles say how large they are meant to be.
  b.Need(b.U32(0) == 0x9AC6CDD7u, NotMetafile);
  b.Holds(0, 22 + 18);
  const uint32_t inch = b.U16(14), type = b.U16(22), words = b.U32(28);
  b.Need(inch != 0 && (type == 1 || type == 2) && b.U16(24) == 9 && words >= 9, NotMetafile);
  b.Need(words <= f.Data.size() / 2, Truncated);
  b.Holds(22, words * 2);
  f.Offset = 22;
  f.Size = TSize{Pixels(b.I16(10) - b.I16(6), inch), Pixels(b.I16(12) - b.I16(8), inch)};
}

void CheckEnhMetafile(TPictureFile& f, const TBytes& b) {
  const uint32_t headerSize = b.U32(4), length = b.U32(48);
  b.Need(b.U32(0) == 1, NotEnhMetafile);
  b.Holds(0, 88);
  b.Need(b.U32(40) == 0x464D4520u && headerSize >= 88 && length >= headerSize, NotEnhMetafile);  // " EMF"
  b.Holds(0, length);
  // The frame is given in hundredths of a millimetre.
  f.Size = TSize{Pixels(int64_t(b.I32(32)) - b.I32(24), 2540), Pixels(int64_t(b.I32(36)) - b.I32(28), 2540)};
}

// Three lower-case letters as one number.
constexpr unsigned Key(const char* ext) { return unsigned(ext[0]) << 16 | unsigned(ext[1]) << 8 | unsigned(ext[2]); }

TPictureKind KindOf(const std::string& path) {
  const size_t dot = path.find_last_of(".\\/");
  if (dot != std::string::npos && path[dot] == '.' && path.size() - dot == 4) {
    unsigned key = 0;
    for (size_t i = dot + 1; i < path.size(); ++i) key = key << 8 | (static_cast<unsigned char>(path[i]) | 0x20);
    static const unsigned known[] = {Key("bmp"), Key("ico"), Key("wmf"), Key("emf")};
    for (int i = 0; i < 4; ++i)
      if (key == known[i]) return static_cast<TPictureKind>(i);
  }
  RaisePictureError(path, "its extension names no picture kind (bmp, ico, wmf or emf)");
}

}  // namespace

void RaisePictureError(const std::string& path, const char* reason) {
  throw EInvalidGraphic(Concat({"Cannot load the picture \"", path, "\": ", reason}));
}

TPictureFile CheckPictureFile(const std::string& path, std::string data) {
  TPictureFile f;
  f.Path = path;
  f.Kind = KindOf(path);
  f.Data = std::move(data);
  const TBytes bytes{f.Data, f.Path};
  bytes.Need(!f.Data.empty(), "the file is empty");
  static void (*const checks[])(TPictureFile&, const TBytes&) = {CheckBitmap, CheckIcon, CheckMetafile,
                                                                 CheckEnhMetafile};
  checks[static_cast<int>(f.Kind)](f, bytes);
  return f;
}

TPictureFile ReadPictureFile(const std::string& path) {
  KindOf(path);  // an unknown kind is refused before the file is touched
  const uint32_t attributes = Platform::GetFileAttributes(path);
  if (attributes != Platform::InvalidFileAttributes && (attributes & Platform::FileAttributeDirectory))
    RaisePictureError(path, "it is a folder, not a file");
  std::string data, reason;
  if (!Platform::ReadWholeFile(path, data, reason)) RaisePictureError(path, reason.c_str());
  return CheckPictureFile(path, std::move(data));
}
