#pragma once
// Pictures from files. The kind follows the file's extension, as the
// component library's pictures do: bitmap "bmp", icon "ico", metafiles
// "wmf" (placeable) and "emf". The content is checked against that kind
// before the system is given any of it, so a missing, empty, truncated or
// mislabelled file is an error that names the file, never a crash inside
// the system's decoders; the checks are portable, so the native tests and
// the fuzzer see exactly what the Windows build accepts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Graphics.h"

enum class TPictureKind : uint8_t { Bitmap, Icon, Metafile, EnhMetafile };

// A picture file that passed the checks.
struct TPictureFile {
  std::string Path;
  TPictureKind Kind = TPictureKind::Bitmap;
  std::string Data;  // the whole file
  // Where the part the system decodes begins: a bitmap's info header, a
  // placeable metafile's own header; the rest of the file from there on.
  size_t Offset = 0;
  // Where a bitmap's pixels begin.
  size_t BitsOffset = 0;
  // The picture's size in pixels as the file states it (an icon: its first
  // image; the platform may choose another one).
  TSize Size;
};

// Reads the file and checks it. Raises EInvalidGraphic, "Cannot load the
// picture "<path>": <reason>", for an unknown extension, a folder, a file
// that cannot be read, or content that does not fit the kind.
TPictureFile ReadPictureFile(const std::string& path);
// The checks alone, on a file's content.
TPictureFile CheckPictureFile(const std::string& path, std::string data);

// The error for a picture that cannot be loaded.
[[noreturn]] void RaisePictureError(const std::string& path, const char* reason);

namespace Platform {
// The system's picture made from a checked file. EInvalidGraphic naming
// the file when the system refuses it all the same.
std::shared_ptr<TGraphic> CreatePicture(const TPictureFile& file);
// The bitmap resource of that name in the program's own file;
// EResNotFound naming it when it is not there.
std::shared_ptr<TGraphic> LoadBitmapResource(const char* name);
}  // namespace Platform
