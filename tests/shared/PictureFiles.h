#pragma once
// Small, valid picture files of every kind the program loads, made in the
// test, so the tests can also cut them short or mislabel them: a bitmap
// (uncompressed or RLE8), an icon, a placeable metafile and an enhanced
// metafile.
#include <cstdint>
#include <string>
#include <vector>

namespace PictureFiles {

// Little-endian fields appended to a string of bytes.
struct TWriter {
  std::string Bytes;
  TWriter& U8(uint32_t v) {
    Bytes += static_cast<char>(v & 0xFF);
    return *this;
  }
  TWriter& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  TWriter& U32(uint32_t v) { return U16(v).U16(v >> 16); }
  TWriter& Fill(size_t count, uint8_t v = 0) {
    Bytes.append(count, static_cast<char>(v));
    return *this;
  }
};

inline uint32_t Stride(int width, int bits) { return (static_cast<uint32_t>(width) * bits + 31) / 32 * 4; }

// The info header of a bitmap (40 bytes).
inline void InfoHeader(TWriter& w, int width, int height, int bits, uint32_t compression, uint32_t imageSize,
                       uint32_t colours) {
  w.U32(40).U32(width).U32(height).U16(1).U16(bits).U32(compression).U32(imageSize).U32(2835).U32(2835);
  w.U32(colours).U32(0);
}

// A bitmap file all in one colour (0x00RRGGBB): 24 bits per pixel, or 8
// bits with a 256-entry table, uncompressed or RLE8.
inline std::string Bitmap(int width, int height, int bits = 24, uint32_t rgb = 0x5A7EDC, bool rle8 = false) {
  TWriter pixels;
  if (rle8) {
    for (int row = 0; row < height; ++row) {
      for (int left = width; left > 0; left -= 255) pixels.U8(left < 255 ? left : 255).U8(1);
      pixels.U8(0).U8(row + 1 < height ? 0 : 1);  // end of line; end of bitmap after the last
    }
  } else {
    for (int row = 0; row < height; ++row) {
      TWriter line;
      for (int x = 0; x < width; ++x) {
        if (bits == 24)
          line.U8(rgb).U8(rgb >> 8).U8(rgb >> 16);
        else
          line.U8(1);
      }
      line.Fill(Stride(width, bits) - line.Bytes.size());
      pixels.Bytes += line.Bytes;
    }
  }
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t offset = 14 + 40 + colours * 4;
  TWriter w;
  w.U8('B').U8('M').U32(offset + static_cast<uint32_t>(pixels.Bytes.size())).U32(0).U32(offset);
  InfoHeader(w, width, height, bits, rle8 ? 1 : 0, static_cast<uint32_t>(pixels.Bytes.size()), colours);
  for (uint32_t i = 0; i < colours; ++i) w.U32(i == 1 ? rgb : 0);
  return w.Bytes + pixels.Bytes;
}

// A 256-colour bitmap whose pixels are said to begin right after its info
// header (bfOffBits 54), where its colour table is: the system would read
// the table over the pixels and past a copy of the headers.
inline std::string PixelsInTable() {
  std::string bytes = Bitmap(4, 4, 8);
  bytes.replace(10, 4, std::string("\x36\0\0\0", 4));
  return bytes;
}

// One image of an icon file, size x size at 4 or 8 bits per pixel, all in
// colour 1 of its table (0x00RRGGBB); the other entries are greys.
inline std::string IconImage(int size, int bits = 4, uint32_t rgb = 0x0F0F0F) {
  const uint32_t colours = 1u << bits;
  TWriter w;
  InfoHeader(w, size, size * 2, bits, 0, 0, 0);
  for (uint32_t i = 0; i < colours; ++i) w.U32(i == 1 ? rgb : i * 0x0F0F0F);
  w.Fill(Stride(size, bits) * size, bits == 4 ? 0x11 : 0x01);  // colour 1 throughout
  w.Fill(Stride(size, 1) * size, 0);                           // mask: every pixel shows
  return w.Bytes;
}

// An icon file of the images given: each of size x size at the depth.
struct TIconEntry {
  int Size;
  int Bits;
  std::string Image;
};
inline std::string IconFile(const std::vector<TIconEntry>& images) {
  TWriter w;
  w.U16(0).U16(1).U16(static_cast<uint32_t>(images.size()));
  uint32_t at = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const TIconEntry& e : images) {
    w.U8(e.Size & 0xFF).U8(e.Size & 0xFF).U8(e.Bits == 4 ? 16 : 0).U8(0).U16(1).U16(e.Bits);
    w.U32(static_cast<uint32_t>(e.Image.size())).U32(at);
    at += static_cast<uint32_t>(e.Image.size());
  }
  for (const TIconEntry& e : images) w.Bytes += e.Image;
  return w.Bytes;
}

// An icon file with one image of size x size at 4 or 8 bits per pixel.
inline std::string Icon(int size, int bits = 4) { return IconFile({{size, bits, IconImage(size, bits)}}); }

// A PNG image of 32 x 32 pixels with alpha, all RGB(200, 40, 40) and opaque, as the newer icon
// files hold their large images.
inline std::string PngImage() {
  static const char bytes[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x20"
      "\x00\x00\x00\x20\x08\x06\x00\x00\x00\x73\x7a\x7a\xf4\x00\x00\x00\x2f\x49\x44\x41"
      "\x54\x78\xda\xed\xce\x21\x01\x00\x00\x08\x03\xb0\xc7\x79\xff\x14\xb4\x82\x18\x98"
      "\x89\xf9\x65\xda\xfd\x14\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x81\xef\xc0\x01\x79\x38\x5c\x79\x92\xf0\x53\x41\x00\x00\x00\x00\x49\x45\x4e\x44"
      "\xae\x42\x60\x82";
  return std::string(bytes, sizeof bytes - 1);
}

// A placeable metafile of width x height pixels at 96 per inch: a
// rectangle over the whole picture.
inline std::string PlaceableMetafile(int width, int height) {
  TWriter w;
  w.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(width).U16(height).U16(96).U32(0);
  uint16_t checksum = 0;
  for (size_t i = 0; i < 20; i += 2)
    checksum ^= static_cast<uint8_t>(w.Bytes[i]) | static_cast<uint8_t>(w.Bytes[i + 1]) << 8;
  w.U16(checksum);
  // The header (9 words), a rectangle (7) and the end (3).
  w.U16(1).U16(9).U16(0x300).U32(9 + 7 + 3).U16(0).U32(7).U16(0);
  w.U32(7).U16(0x041B).U16(height).U16(width).U16(0).U16(0);
  w.U32(3).U16(0);
  return w.Bytes;
}

// An enhanced metafile of width x height pixels (at 96 per inch) holding
// only its header and its end.
inline std::string EnhancedMetafile(int width, int height) {
  const uint32_t frameRight = static_cast<uint32_t>(width) * 2540 / 96, frameBottom = height * 2540u / 96;
  TWriter w;
  w.U32(1).U32(88);                                    // EMR_HEADER, its size
  w.U32(0).U32(0).U32(width - 1).U32(height - 1);      // bounds in pixels
  w.U32(0).U32(0).U32(frameRight).U32(frameBottom);    // frame in 0.01 mm
  w.U32(0x464D4520).U32(0x10000).U32(88 + 20).U32(2);  // signature, version, bytes, records
  w.U16(1).U16(0).U32(0).U32(0).U32(0);                // handles, reserved, description, palette
  w.U32(1024).U32(768).U32(320).U32(240);              // the reference device in pixels and mm
  w.U32(14).U32(20).U32(0).U32(16).U32(20);            // EMR_EOF
  return w.Bytes;
}

}  // namespace PictureFiles
