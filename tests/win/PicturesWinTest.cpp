// Picture files and bitmap resources as Windows loads and draws them: each
// kind from a file made by the test, drawn on a true-colour bitmap and
// read back, and the program's own bitmap resources.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "platform/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/win32/Owned.h"
#include "platform/win32/Win32Graphics.h"
#include "tests/shared/PictureFiles.h"

namespace {

using namespace PictureFiles;

// A folder of the test's own below the temporary folder, removed with its
// files at the end.
class TempFolder {
 public:
  TempFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    FDir = std::string(temp) + "pelmora-pictures-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(FDir.c_str(), nullptr);
  }
  ~TempFolder() {
    for (const std::string& file : FFiles) DeleteFileA(file.c_str());
    RemoveDirectoryA(FDir.c_str());
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = FDir + "\\" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    FFiles.push_back(path);
    return path;
  }

 private:
  std::string FDir;
  std::vector<std::string> FFiles;
};

// Draws the picture stretched over 40 x 40 pixels of a true-colour bitmap
// filled with black and returns the colour at its centre.
COLORREF DrawnCentre(const TGraphic& picture) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 40;
  info.bmiHeader.biHeight = 40;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  TOwned<GdiObject> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  TOwned<MemoryDC> dc(CreateCompatibleDC(nullptr));
  TSelectObject selected(dc.Get(), bitmap.Get());
  RECT all = {0, 0, 40, 40};
  FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Win32Graphics::TGdiCanvas canvas(dc.Get());
  canvas.Draw(TRect{0, 0, 40, 40}, picture, TDrawMode::Stretch);
  return GetPixel(dc.Get(), 20, 20);
}

TEST(PicturesWinTest, EachKindOfFileIsLoadedAndDrawnBySystem) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    COLORREF centre;
  } cases[] = {
      {"plain.bmp", Bitmap(7, 3), 7, 3, RGB(90, 126, 220)},
      {"rle8.bmp", Bitmap(300, 2, 8, 0x5A7EDC, true), 300, 2, RGB(90, 126, 220)},
      // Colour 1 of the icons' tables is 0x0F0F0F; icons are loaded at the
      // system's large-icon size.
      {"colours.ico", Icon(32, 8), 32, 32, RGB(15, 15, 15)},
      {"sixteen.ico", Icon(32, 4), 32, 32, RGB(15, 15, 15)},
      // Of two sizes, the image of the large-icon size, decoded at its place
      // in the file.
      {"sizes.ico", IconFile({{16, 4, IconImage(16, 4, 0x0000FF)}, {32, 4, IconImage(32, 4, 0x00FF00)}}), 32, 32,
       RGB(0, 255, 0)},
      // A PNG image, as newer icon files hold their large images: the
      // system decodes it from the bytes of its entry.
      {"png.ico", IconFile({{32, 32, PngImage()}}), 32, 32, RGB(200, 40, 40)},
      // A rectangle in the default white brush over the whole picture.
      {"shape.wmf", PlaceableMetafile(60, 30), 60, 30, RGB(255, 255, 255)},
      {"empty.emf", EnhancedMetafile(96, 48), 96, 48, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    std::shared_ptr<TGraphic> picture;
    try {
      picture = Platform::CreatePicture(ReadPictureFile(path));
    } catch (const Exception& e) {
      FAIL() << e.Message();
    }
    EXPECT_EQ(picture->Size().Width, c.width);
    EXPECT_EQ(picture->Size().Height, c.height);
    EXPECT_EQ(DrawnCentre(*picture), c.centre);
  }
}

// A bitmap whose pixels begin inside its colour table, which the system
// would read beyond the copy of the headers it is given, is refused at load
// with the picture error, before the system sees it.
TEST(PicturesWinTest, ABitmapWhosePixelsBeginInItsColourTableIsRefused) {
  TempFolder folder;
  const std::string path = folder.Write("table.bmp", PixelsInTable());
  try {
    Platform::CreatePicture(ReadPictureFile(path));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Cannot load the picture \"" + path + "\": its pixels begin inside its headers");
  }
}

TEST(PicturesWinTest, TheProgramsBitmapsAreResourcesAndAMissingOneIsAnErrorNamingIt) {
  const struct {
    const char* name;
    int width, height;
  } bitmaps[] = {{"GRADIENTLINE", 595, 4}, {"XPTOP", 32, 32}, {"XPBACKGROUND", 32, 32}};
  for (const auto& b : bitmaps) {
    std::shared_ptr<TGraphic> picture = Platform::LoadBitmapResource(b.name);
    EXPECT_EQ(picture->Size().Width, b.width) << b.name;
    EXPECT_EQ(picture->Size().Height, b.height) << b.name;
  }
  EXPECT_EQ(DrawnCentre(*Platform::LoadBitmapResource("XPTOP")), RGB(0, 48, 158));
  try {
    Platform::LoadBitmapResource("NOSUCHBITMAP");
    ADD_FAILURE() << "loaded";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOSUCHBITMAP not found");
  }
}

TEST(PicturesWinTest, AFolderOrAMissingFileIsAnErrorWithTheSystemsReason) {
  TempFolder folder;
  const std::string dir = folder.Write("probe.txt", "") + ".ico";
  CreateDirectoryA(dir.c_str(), nullptr);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{dir, "it is a folder, not a file"}, {dir + "\\missing.ico", ""}};
  for (const auto& c : cases) {
    try {
      ReadPictureFile(c.path);
      ADD_FAILURE() << c.path << ": loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find("\"" + c.path + "\""), std::string::npos) << e.Message();
      // The system's reason follows; its wording is the system's own.
      EXPECT_NE(e.Message().find(std::string("\": ") + c.reason), std::string::npos) << e.Message();
      EXPECT_GT(e.Message().size(), e.Message().find("\": ") + 3) << e.Message();
    }
  }
  RemoveDirectoryA(dir.c_str());
}

}  // namespace
