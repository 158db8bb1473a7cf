// The bitmaps of the XP-style menu as the build made them: read back with a
// decoder of our own (strict: any pixel the data leaves undefined is an
// error) and compared, header, colour table and every pixel, with what the
// pictures must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/shared/ExpectedXPBitmaps.h"

#ifndef PELMORA_BITMAP_DIR
#error "the build passes the folder of the generated bitmaps"
#endif

namespace {

using ExpectedXPBitmaps::Rgb;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t BiRle8 = 1;
constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40, TableSize = 256 * 4;

uint32_t U32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("file ends inside its headers");
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const Bytes& b, size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("file ends inside its headers");
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Decodes RLE8 data of a bottom-up bitmap into colour indexes, top row
// first. Accepts runs, literal stretches (padded to an even length), an
// end-of-line mark after each full row and the end-of-bitmap mark after the
// last pixel (or after a last end-of-line). Rejects what would leave a pixel
// undefined or spill into the next row: delta escapes, short rows, rows that
// overflow, missing rows, data missing or left over. Also rejects a literal
// stretch of 255 pixels: valid, but Wine's decoder then drops the whole
// bitmap and shows it black.
Bytes DecodeRle8(const Bytes& data, int width, int height) {
  Bytes top_down(static_cast<size_t>(width) * height);
  int x = 0, row = 0;  // row counts from the bottom
  size_t i = 0;
  auto put = [&](uint8_t index) { top_down[static_cast<size_t>(height - 1 - row) * width + x++] = index; };
  auto fits = [&](int count) {
    if (row >= height || x + count > width) {
      throw std::runtime_error(std::to_string(count) + " pixels at column " + std::to_string(x) + " of row " +
                               std::to_string(row) + " from the bottom do not fit");
    }
  };
  for (;;) {
    if (i + 2 > data.size()) throw std::runtime_error("data ends without the end-of-bitmap mark");
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      fits(count);
      for (int k = 0; k < count; ++k) put(value);
    } else if (value == 0) {
      if (x != width) {
        throw std::runtime_error("row " + std::to_string(row) + " from the bottom ends after " + std::to_string(x) +
                                 " pixels");
      }
      x = 0;
      ++row;
    } else if (value == 1) {
      const bool complete = (row == height - 1 && x == width) || (row == height && x == 0);
      if (!complete) throw std::runtime_error("end of bitmap before every pixel was given");
      if (i != data.size()) throw std::runtime_error(std::to_string(data.size() - i) + " bytes after the end");
      return top_down;
    } else if (value == 2) {
      throw std::runtime_error("a delta escape leaves pixels undefined");
    } else {
      if (value == 255) throw std::runtime_error("a literal stretch of 255 pixels");
      fits(value);
      const size_t padded = value + (value % 2);
      if (i + padded > data.size()) throw std::runtime_error("data ends inside a literal stretch");
      for (int k = 0; k < value; ++k) put(data[i + k]);
      i += padded;
    }
  }
}

struct Bitmap {
  int Width = 0, Height = 0;
  std::vector<Rgb> Table;
  Bytes Indexes;  // top row first
};

// Reads a whole .bmp file, checking that it is what the menu needs: a
// bottom-up 8-bit RLE8 bitmap with a 256-entry colour table.
Bitmap ReadRle8Bitmap(const Bytes& file) {
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') throw std::runtime_error("no \"BM\" signature");
  auto must = [](bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
  };
  must(U32(file, 2) == file.size(),
       "file size field " + std::to_string(U32(file, 2)) + ", file has " + std::to_string(file.size()) + " bytes");
  const uint32_t bits = U32(file, 10);
  must(bits == FileHeaderSize + InfoHeaderSize + TableSize,
       "pixel data at " + std::to_string(bits) + ", not right after a 256-entry table");
  must(U32(file, 14) == InfoHeaderSize, "info header of " + std::to_string(U32(file, 14)) + " bytes");
  Bitmap bmp;
  bmp.Width = static_cast<int32_t>(U32(file, 18));
  bmp.Height = static_cast<int32_t>(U32(file, 22));
  must(bmp.Width > 0 && bmp.Height > 0, "RLE8 needs a bottom-up bitmap, positive width and height");
  must(U16(file, 26) == 1, "planes " + std::to_string(U16(file, 26)));
  must(U16(file, 28) == 8, "bits per pixel " + std::to_string(U16(file, 28)));
  must(U32(file, 30) == BiRle8, "compression " + std::to_string(U32(file, 30)) + ", not RLE8");
  must(U32(file, 34) == file.size() - bits, "image size field " + std::to_string(U32(file, 34)) + ", data has " +
                                                std::to_string(file.size() - bits) + " bytes");
  const uint32_t used = U32(file, 46);
  must(used == 256 || used == 0, "colours used " + std::to_string(used));  // 0 means all 256 at 8 bits
  for (uint32_t e = 0; e < 256; ++e) {
    const size_t at = FileHeaderSize + InfoHeaderSize + 4 * e;
    must(file[at + 3] == 0, "reserved byte of colour " + std::to_string(e) + " is not 0");
    bmp.Table.push_back(Rgb{file[at + 2], file[at + 1], file[at]});
  }
  bmp.Indexes = DecodeRle8(Bytes(file.begin() + bits, file.end()), bmp.Width, bmp.Height);
  return bmp;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoder itself, on streams small enough to read: it must take what is
// valid and refuse what would let a broken picture through.
TEST(XPBitmapsTest, OurRle8DecoderTakesValidStreamsAndRefusesIncompleteOnes) {
  Bytes literal255 = {0, 255};
  literal255.insert(literal255.end(), 256, 3);  // 255 pixels and the padding byte
  literal255.insert(literal255.end(), {0, 1});
  struct Row {
    const char* what;
    int width, height;
    Bytes data;
    const char* expected;  // top row first, one character per index ('0' + index); null: refused
  } rows[] = {
      {"run, then a literal stretch", 4, 2, {4, 7, 0, 0, 0, 4, 1, 2, 3, 4, 0, 1}, "12347777"},
      {"odd literal with its padding byte", 3, 2, {0, 3, 1, 2, 3, 0, 0, 0, 3, 5, 0, 1}, "555123"},
      {"end of line before the end of bitmap", 2, 1, {2, 6, 0, 0, 0, 1}, "66"},
      {"row cut short", 4, 2, {3, 7, 0, 0, 4, 7, 0, 1}, nullptr},
      {"run into the next row", 4, 2, {5, 7, 3, 7, 0, 1}, nullptr},
      {"literal into the next row", 2, 2, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1}, nullptr},
      {"delta escape", 4, 2, {0, 2, 0, 1, 4, 7, 0, 1}, nullptr},
      {"a row missing", 4, 2, {4, 7, 0, 1}, nullptr},
      {"no end of bitmap", 4, 1, {4, 7}, nullptr},
      {"bytes after the end", 4, 1, {4, 7, 0, 1, 0, 0}, nullptr},
      {"literal cut off", 4, 1, {0, 4, 1, 2}, nullptr},
      {"literal of 255", 255, 1, literal255, nullptr},
  };
  for (const Row& r : rows) {
    std::string decoded;
    bool refused = false;
    try {
      for (uint8_t index : DecodeRle8(r.data, r.width, r.height)) decoded += static_cast<char>('0' + index);
    } catch (const std::runtime_error&) {
      refused = true;
    }
    if (r.expected) {
      EXPECT_FALSE(refused) << r.what;
      EXPECT_EQ(decoded, r.expected) << r.what;
    } else {
      EXPECT_TRUE(refused) << r.what << ": decoded as " << decoded;
    }
  }
}

TEST(XPBitmapsTest, BuiltFilesShowTheirPicturesPixelForPixel) {
  for (const ExpectedXPBitmaps::Picture& picture : ExpectedXPBitmaps::Pictures()) {
    SCOPED_TRACE(picture.FileName);
    Bitmap bmp;
    Bytes file;
    try {
      file = ReadFile(std::string(PELMORA_BITMAP_DIR) + "/" + picture.FileName);
      bmp = ReadRle8Bitmap(file);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(bmp.Width, picture.Width);
    EXPECT_EQ(bmp.Height, picture.Height);
    if (bmp.Width != picture.Width || bmp.Height != picture.Height) continue;
    // RLE8 that never finds a run would still be valid, but no smaller than
    // the raw pixels; the program carries these pictures, so they must pack.
    EXPECT_LT(file.size() - (FileHeaderSize + InfoHeaderSize + TableSize), static_cast<size_t>(bmp.Width) * bmp.Height)
        << "compressed pixel data is not smaller than the raw pixels";

    int wrong = 0;
    for (int y = 0; y < bmp.Height; ++y) {
      for (int x = 0; x < bmp.Width; ++x) {
        const Rgb actual = bmp.Table[bmp.Indexes[static_cast<size_t>(y) * bmp.Width + x]];
        const Rgb expected = picture.ColourAt(x, y);
        if (actual != expected && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << expected << ", actual " << actual;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the wrong colour";
  }
}

// The gradient's shape, read off the built picture without the formula: a
// picture whose pixels matched a wrong formula would still fail here.
TEST(XPBitmapsTest, GradientRisesEvenlyToItsPeakAndFallsBack) {
  using namespace ExpectedXPBitmaps;
  Bitmap bmp;
  try {
    bmp = ReadRle8Bitmap(ReadFile(std::string(PELMORA_BITMAP_DIR) + "/GradientLine.bmp"));
  } catch (const std::runtime_error& e) {
    FAIL() << e.what();
  }
  ASSERT_EQ(bmp.Width, GradientWidth);
  ASSERT_EQ(bmp.Height, GradientHeight);
  auto at = [&](int x, int y) { return bmp.Table[bmp.Indexes[static_cast<size_t>(y) * bmp.Width + x]]; };
  for (int y = 1; y < bmp.Height; ++y) {
    for (int x = 0; x < bmp.Width; ++x) ASSERT_EQ(at(x, y), at(x, 0)) << "row " << y << " differs at column " << x;
  }
  for (int x = 0; x < bmp.Width; ++x) {
    const Rgb c = at(x, 0);
    EXPECT_EQ(c == GradientStart, x == 0 || x >= GradientEndColumn) << "column " << x << " is " << c;
    EXPECT_EQ(c == GradientPeak, x == GradientPeakColumn) << "column " << x << " is " << c;
    if (x == 0) continue;
    const Rgb before = at(x - 1, 0);
    const int steps[3] = {c.R - before.R, c.G - before.G, c.B - before.B};
    for (int step : steps) {
      // Evenly: no channel jumps by more than one level from one column to
      // the next (the largest channel difference, 114, is spread over 178
      // and 192 columns).
      EXPECT_LE(step < 0 ? -step : step, 1) << "column " << x << ": " << before << " to " << c;
      if (x <= GradientPeakColumn) EXPECT_GE(step, 0) << "falls at column " << x << " before the peak";
      if (x > GradientPeakColumn) EXPECT_LE(step, 0) << "rises at column " << x << " after the peak";
    }
  }
}

}  // namespace
