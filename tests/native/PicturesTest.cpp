// Picture files as the program checks them before the system sees them:
// the kind by extension, the size each kind states, and a clear error
// naming the file for whatever cannot be loaded, never a read past the end
// (the native build runs under AddressSanitizer).
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/headless/Headless.h"
#include "tests/shared/PictureFiles.h"

namespace {

using namespace PictureFiles;

std::string Cut(const std::string& bytes, size_t keep) { return bytes.substr(0, keep); }

// A 16-colour bitmap whose info header says it is 100 x 100 pixels while
// the file holds the pixels of 4 x 4.
std::string LyingBitmap() {
  std::string bytes = Bitmap(4, 4, 8);
  bytes[18] = 100;
  bytes[22] = 100;
  return bytes;
}

// A true-colour bitmap whose header names 4096 colours (which the system
// reads at any depth) that the file does not hold.
std::string TableBeyondEnd() {
  std::string bytes = Bitmap(7, 3);
  bytes.replace(14 + 32, 4, std::string("\0\x10\0\0", 4));
  return bytes;
}

// An icon whose image says it is compressed.
std::string CompressedIcon() {
  std::string bytes = Icon(16);
  bytes[6 + 16 + 16] = 1;  // BI_RLE8
  return bytes;
}

// An icon whose image is of an odd height, no colour image over a mask.
std::string OddIcon() {
  std::string bytes = Icon(16);
  bytes[6 + 16 + 8] = 31;
  return bytes;
}

// The PNG image with the fields of its header chunk set: width, height,
// depth, colour type, compression method, interlace method. Its check sum
// is left as it was: the system's decoder tests it, the program does not.
std::string Png(uint32_t width, uint32_t height, int depth = 8, int colour = 6, int compression = 0,
                int interlace = 0) {
  std::string png = PngImage();
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  png[24] = static_cast<char>(depth);
  png[25] = static_cast<char>(colour);
  png[26] = static_cast<char>(compression);
  png[28] = static_cast<char>(interlace);
  return png;
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
  void TearDown() override { Headless::Reset(); }
};

TEST_F(PicturesTest, EachKindOfFileGivesItsPictureAndSize) {
  struct Case {
    const char* path;
    std::string bytes;
    TPictureKind kind;
    int width, height;
  } cases[] = {
      {"C:\\m\\a.bmp", Bitmap(7, 3), TPictureKind::Bitmap, 7, 3},
      {"C:\\m\\rle.bmp", Bitmap(300, 2, 8, 0x5A7EDC, true), TPictureKind::Bitmap, 300, 2},
      // The extension in any letter case.
      {"C:\\m\\B.BMP", Bitmap(2, 2, 8), TPictureKind::Bitmap, 2, 2},
      {"C:\\m\\group.ico", Icon(32), TPictureKind::Icon, 32, 32},
      {"C:\\m\\group256.Ico", Icon(48, 8), TPictureKind::Icon, 48, 48},
      // Of several images, the size of the first.
      {"C:\\m\\sizes.ico", IconFile({{16, 4, IconImage(16)}, {32, 8, IconImage(32, 8)}}), TPictureKind::Icon, 16, 16},
      // A PNG image, which the system decodes from its entry's bytes.
      {"C:\\m\\png.ico", IconFile({{32, 32, PngImage()}}), TPictureKind::Icon, 32, 32},
      {"C:\\m\\logo.wmf", PlaceableMetafile(120, 40), TPictureKind::Metafile, 120, 40},
      {"C:\\m\\logo.emf", EnhancedMetafile(96, 48), TPictureKind::EnhMetafile, 96, 48},
      // A relative path, from the current folder.
      {"icons\\rel.ico", Icon(16), TPictureKind::Icon, 16, 16},
  };
  Headless::SetCurrentDirValue("C:\\m");
  for (const Case& c : cases) {
    Headless::AddFile(c.path, c.bytes);
    const TPictureFile file = ReadPictureFile(c.path);
    EXPECT_EQ(file.Kind, c.kind) << c.path;
    EXPECT_EQ(file.Size.Width, c.width) << c.path;
    EXPECT_EQ(file.Size.Height, c.height) << c.path;
    EXPECT_EQ(file.Data, c.bytes) << c.path;
  }
}

TEST_F(PicturesTest, WhatCannotBeLoadedIsAnErrorNamingTheFileAndWhy) {
  struct Case {
    const char* what;
    const char* path;
    std::string bytes;  // none: no file at the path
    const char* reason;
  } cases[] = {
      {"no such file", "C:\\m\\missing.ico", {}, "The system cannot find the"},
      {"an extension of no picture kind", "C:\\m\\logo.png", Icon(32), "its extension names no picture kind"},
      {"no extension", "C:\\m\\icon", Icon(32), "its extension names no picture kind"},
      {"empty", "C:\\m\\empty.ico", "", "the file is empty"},
      {"a bitmap named .ico", "C:\\m\\wrong.ico", Bitmap(32, 32), "it is not an icon file"},
      {"an icon named .bmp", "C:\\m\\wrong.bmp", Icon(32), "it is not a bitmap file"},
      {"an icon named .emf", "C:\\m\\wrong.emf", Icon(32), "it is not an enhanced metafile"},
      {"an enhanced metafile named .wmf", "C:\\m\\wrong.wmf", EnhancedMetafile(8, 8), "it is not a placeable metafile"},
      {"a bitmap cut in its pixels", "C:\\m\\cut.bmp", Cut(Bitmap(32, 32), 14 + 40 + 100), "truncated"},
      {"a bitmap cut in its header", "C:\\m\\head.bmp", Cut(Bitmap(32, 32), 30), "truncated"},
      {"an RLE bitmap cut short", "C:\\m\\rle.bmp", Cut(Bitmap(300, 2, 8, 0, true), 14 + 40 + 1024 + 3), "truncated"},
      {"a bitmap larger than its pixels", "C:\\m\\lies.bmp", LyingBitmap(), "truncated"},
      {"pixels inside the colour table", "C:\\m\\table.bmp", PixelsInTable(), "its pixels begin inside its headers"},
      {"a colour table beyond the end", "C:\\m\\colours.bmp", TableBeyondEnd(), "truncated"},
      {"a compressed icon image", "C:\\m\\packed.ico", CompressedIcon(), "the kind of picture is not supported"},
      {"an icon image of odd height", "C:\\m\\odd.ico", OddIcon(), "the kind of picture is not supported"},
      {"an icon cut in its image", "C:\\m\\cut.ico", Cut(Icon(32), 200), "truncated"},
      {"an icon cut in its directory", "C:\\m\\dir.ico", Cut(Icon(32), 10), "truncated"},
      {"a metafile cut short", "C:\\m\\cut.wmf", Cut(PlaceableMetafile(10, 10), 45), "truncated"},
      {"an enhanced metafile cut short", "C:\\m\\cut.emf", Cut(EnhancedMetafile(10, 10), 100), "truncated"},
  };
  for (const Case& c : cases) {
    Headless::Reset();
    if (std::string(c.what) != "no such file") Headless::AddFile(c.path, c.bytes);
    try {
      ReadPictureFile(c.path);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(std::string("Cannot load the picture \"") + c.path + "\": "), std::string::npos)
          << c.what << ": " << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << c.what << ": " << e.Message();
    }
  }
}

TEST_F(PicturesTest, PngImagesInIconsNeedAHeaderOfAnIconsSizeAndAKnownDepth) {
  std::string noHeader = PngImage();
  noHeader[12] = 'i';  // "iHDR": the first chunk is no header
  std::string badSignature = PngImage();
  badSignature[6] = 0;
  struct Case {
    const char* what;
    std::string png;
    const char* reason;  // null: loaded
  } cases[] = {
      {"the smallest", Png(1, 1), nullptr},
      {"the largest, 256 x 256", Png(256, 256), nullptr},
      {"grey of 16 bits", Png(16, 16, 16, 0), nullptr},
      {"a palette of 2 colours", Png(16, 16, 1, 3), nullptr},
      {"RGB of 16 bits, interlaced", Png(48, 48, 16, 2, 0, 1), nullptr},
      {"grey with alpha", Png(24, 24, 8, 4), nullptr},
      {"20000 x 20000 in a few bytes", Png(20000, 20000), "the kind of picture is not supported"},
      {"257 pixels wide", Png(257, 16), "the kind of picture is not supported"},
      {"257 pixels high", Png(16, 257), "the kind of picture is not supported"},
      {"no width", Png(0, 16), "the kind of picture is not supported"},
      {"no height", Png(16, 0), "the kind of picture is not supported"},
      {"a width past 2^31", Png(0x80000010u, 16), "the kind of picture is not supported"},
      {"RGB of 4 bits", Png(16, 16, 4, 2), "the kind of picture is not supported"},
      {"a palette of 16 bits", Png(16, 16, 16, 3), "the kind of picture is not supported"},
      {"RGBA of 1 bit", Png(16, 16, 1, 6), "the kind of picture is not supported"},
      {"depth 3", Png(16, 16, 3, 0), "the kind of picture is not supported"},
      {"depth 32", Png(16, 16, 32, 0), "the kind of picture is not supported"},
      {"colour type 5", Png(16, 16, 8, 5), "the kind of picture is not supported"},
      {"colour type 7", Png(16, 16, 8, 7), "the kind of picture is not supported"},
      {"an unknown compression", Png(16, 16, 8, 6, 1), "the kind of picture is not supported"},
      {"an unknown interlace", Png(16, 16, 8, 6, 0, 2), "the kind of picture is not supported"},
      {"another chunk first", noHeader, "it is not an icon file"},
      {"half a signature", badSignature, "it is not an icon file"},
      {"cut inside its header", Cut(PngImage(), 30), "truncated"},
      {"the signature alone", Cut(PngImage(), 8), "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Headless::Reset();
    // After a bitmap image, so that every image is checked, not the first.
    const std::string bytes = IconFile({{16, 4, IconImage(16)}, {32, 32, c.png}});
    Headless::AddFile("C:\\m\\png.ico", bytes);
    try {
      const TPictureFile file = ReadPictureFile("C:\\m\\png.ico");
      EXPECT_EQ(nullptr, c.reason) << "loaded";
      EXPECT_EQ(bytes, file.Data);
    } catch (const EInvalidGraphic& e) {
      ASSERT_NE(nullptr, c.reason) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

TEST_F(PicturesTest, AFolderOrAnUnreadableFileIsAnErrorNamingIt) {
  Headless::AddFolder("C:\\m\\icons.ico");
  Headless::AddUnreadableFile("C:\\m\\locked.ico", "Access is denied");
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {{"C:\\m\\icons.ico", "it is a folder, not a file"}, {"C:\\m\\locked.ico", "Access is denied"}};
  for (const Case& c : cases) {
    try {
      ReadPictureFile(c.path);
      ADD_FAILURE() << c.path << ": loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string("Cannot load the picture \"") + c.path + "\": " + c.reason);
    }
  }
}

// Every prefix of every valid file: an error or a picture, never a read
// beyond the data (AddressSanitizer would stop the test).
TEST_F(PicturesTest, EveryPrefixOfAValidFileIsRefusedCleanly) {
  const struct {
    const char* path;
    std::string bytes;
  } files[] = {{"a.bmp", Bitmap(5, 3, 8)},
               {"b.bmp", Bitmap(40, 2, 8, 0, true)},
               {"c.ico", Icon(16)},
               {"d.wmf", PlaceableMetafile(10, 10)},
               {"e.emf", EnhancedMetafile(10, 10)}};
  for (const auto& f : files) {
    for (size_t keep = 0; keep < f.bytes.size(); ++keep) {
      try {
        CheckPictureFile(f.path, f.bytes.substr(0, keep));
        ADD_FAILURE() << f.path << " cut to " << keep << " bytes was accepted";
      } catch (const EInvalidGraphic&) {
      }
    }
    EXPECT_NO_THROW(CheckPictureFile(f.path, f.bytes)) << f.path;
  }
}

// Every header byte of every kind of file set to each of a few values:
// a picture or an error, never a read beyond the data.
TEST_F(PicturesTest, DamagedHeadersAreRefusedCleanly) {
  const struct {
    const char* path;
    std::string bytes;
    size_t header;  // bytes of headers to damage
  } files[] = {{"a.bmp", Bitmap(5, 3, 8), 14 + 40},
               {"b.bmp", Bitmap(40, 2, 8, 0, true), 14 + 40},
               {"c.ico", Icon(16), 6 + 16 + 40},
               {"d.wmf", PlaceableMetafile(10, 10), 22 + 18},
               {"e.emf", EnhancedMetafile(10, 10), 88}};
  int accepted = 0, refused = 0;
  for (const auto& f : files) {
    for (size_t at = 0; at < f.header; ++at) {
      for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::string bytes = f.bytes;
        bytes[at] = static_cast<char>(value);
        try {
          const TPictureFile file = CheckPictureFile(f.path, bytes);
          ++accepted;
          EXPECT_LE(file.BitsOffset, bytes.size()) << f.path << " byte " << at << " = " << int(value);
        } catch (const EInvalidGraphic&) {
          ++refused;
        }
      }
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
