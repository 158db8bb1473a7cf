// The payload read from the launcher's own file: found through the file's
// resource directory (32-bit and 64-bit programs, damaged directories),
// copied in slices through one buffer whatever its size, and a read error
// that becomes the extraction message with nothing left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "FakeLauncherSystem.h"
#include "launcher/LauncherSettings.h"
#include "launcher/PayloadLocator.h"
#include "launcher/QuellonInstaller.h"

namespace {

const TLauncherSettings Settings = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System", "Lexivane_Standard_ENU_Quellonsoft"};

// Serves reads out of a string held by reference, so the string must outlive the reader and later
// changes to it show in the next read. A read gives all the bytes asked for or fails with the
// buffer untouched; it never gives a shorter piece.
class TStringFile : public TFileReader {
 public:
  explicit TStringFile(const std::string& bytes) : Bytes(bytes) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    // The sum is made in 64 bits: in 32 bits, offset 0xFFFFFFF0 with count 0x20 would wrap to 0x10
    // and pass for a place near the start.
    if (static_cast<uint64_t>(offset) + count > Bytes.size()) return false;
    std::memcpy(buffer, Bytes.data() + offset, count);
    return true;
  }

 private:
  const std::string& Bytes;
};

// Lowest byte first, so 0x9000 is stored as 00 90 00 00. The image does not grow: all four bytes
// must already be in it.
void Put32(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}
uint32_t Get32(const std::string& image, size_t at) {
  uint32_t value = 0;
  // Without the unsigned char, a byte such as 0xF0 could widen to a negative number and set every
  // higher bit.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(image[at + i]);
  return value;
}
// Where the test image keeps its parts (see LauncherImage).
constexpr size_t PeAt = 0x40, RawAt = 0x200;
// The PE signature (4 bytes) and file header (20) make the 24; the section table follows the
// optional header. For a 32-bit program that is 0x40 + 24 + 224 = 0x138.
size_t SectionAt(bool pe32Plus) { return PeAt + 24 + (pe32Plus ? 240 : 224); }

TEST(PayloadLocator, FindsAppDataInTheFileOrRefusesADamagedDirectory) {
  struct TRow {
    const char* Comment;
    bool Pe32Plus;
    std::function<void(std::string&)> Damage;  // null: a sound image
  };
  // A directory has a 16-byte header and 8-byte entries, so RawAt + 28 is the second word of the
  // root's second entry. Its high bit marks a subdirectory; clearing it makes the entry claim to
  // be data.
  const TRow rows[] = {
      {"32-bit program", false, nullptr},
      {"64-bit program", true, nullptr},
      {"name stored in small letters", false, [](std::string& i) { i[RawAt + 0xC2] = 'a'; }},
      {"no MZ", false, [](std::string& i) { i[0] = 'X'; }},
      {"no PE signature", false, [](std::string& i) { i[PeAt] = 'X'; }},
      {"unknown optional header", false, [](std::string& i) { i[PeAt + 24] = 0x07; }},
      {"new header beyond the file", false, [](std::string& i) { Put32(i, 0x3C, 0x7FFFFFF0); }},
      {"resource directory outside every section", false,
       [](std::string& i) { Put32(i, PeAt + 24 + 96 + 16, 0x9000); }},
      {"section data beyond the file", false, [](std::string& i) { Put32(i, SectionAt(false) + 20, 0xFFFFFF00); }},
      {"data entry larger than its section", false,
       [](std::string& i) { Put32(i, RawAt + 0x94, Get32(i, RawAt + 0x94) + 1); }},
      {"payload named otherwise", false, [](std::string& i) { i[RawAt + 0xC2] = 'B'; }},
      {"name beyond the directory", false,
       [](std::string& i) { Put32(i, RawAt + 0x20 + 24, 0x80000000u | 0x7FFFFFF0); }},
      {"type entry that is no directory", false,
       [](std::string& i) { Put32(i, RawAt + 28, Get32(i, RawAt + 28) & 0x7FFFFFFF); }},
  };
  const std::string payload = "MZ the setup program";
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    uint32_t expectedOffset = 0;
    std::string image = LauncherImage(payload, true, row.Pe32Plus, &expectedOffset);
    if (row.Damage) row.Damage(image);
    TStringFile file(image);
    uint32_t offset = 0, size = 0;
    bool found = FindRawDataResource(file, "APPDATA", offset, size);
    // The small-letters row changes the image but not the answer, since names match whatever their
    // case. It is recognized by its text, so rewording that row means changing this line too.
    bool sound = !row.Damage || std::string(row.Comment) == "name stored in small letters";
    ASSERT_EQ(sound, found);
    if (found) {
      EXPECT_EQ(expectedOffset, offset);
      EXPECT_EQ(payload.size(), size);
    }
  }
}

TEST(PayloadLocator, WithoutAppDataFindsNothing) {
  std::string image = LauncherImage("", false);
  TStringFile file(image);
  uint32_t offset = 0, size = 0;
  EXPECT_FALSE(FindRawDataResource(file, "APPDATA", offset, size));
  // The marker beside it is found the same way.
  EXPECT_TRUE(FindRawDataResource(file, "QUELLONLAUNCHER", offset, size));
}

// A payload of count bytes that differ from slice to slice.
std::string PayloadOf(uint32_t count) {
  std::string bytes(count, '\0');
  // The term i * 7 alone repeats every 256 bytes, so slices could be swapped unnoticed. Adding i /
  // 4093 shifts the pattern: byte 0 is 0, while byte 4096 is 1.
  for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4093);
  return bytes;
}

TEST(PayloadCopy, EveryPayloadSizeIsCopiedExactlyThroughOneBuffer) {
  const uint32_t slice = TQuellonInstaller::CopySliceBytes;
  // The sizes lie on both sides of the slice boundary, where a loop is easily off by one; the last
  // needs two full slices and a half one.
  for (uint32_t size : {0u, 1u, slice - 1, slice, slice + 1, 2 * slice + slice / 2}) {
    SCOPED_TRACE("payload of " + std::to_string(size) + " bytes");
    TFakeLauncherSystem system;
    system.Payload = PayloadOf(size);
    TQuellonInstaller installer(system, Settings);
    EXPECT_EQ(0, installer.Run());
    EXPECT_TRUE(system.InstallerContentAtRun == system.Payload)
        << "copied " << system.InstallerContentAtRun.size() << " bytes of " << size;
    // Even the empty payload takes one buffer. The test stops here otherwise, because the next
    // line reads the first entry.
    ASSERT_EQ(1u, system.BufferSizes.size());
    EXPECT_LE(system.BufferSizes[0], slice);
  }
}

TEST(PayloadCopy, AReadErrorOrNoBufferIsAnExtractionFailureWithNothingLeft) {
  const uint32_t slice = TQuellonInstaller::CopySliceBytes;
  struct TRow {
    const char* Comment;
    std::function<void(TFakeLauncherSystem&, uint32_t payloadAt)> Setup;
  };
  // ReadFailsAt is a place in the launcher's file, so payload offsets are added to payloadAt. With
  // 2 * slice + 100 bytes, slice + 5 falls in the second slice and the last byte in the short
  // third one.
  const TRow rows[] = {
      {"read error in the first slice", [](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + 10; }},
      {"read error in a later slice", [=](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + slice + 5; }},
      {"read error in the last byte",
       [](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + s.Payload.size() - 1; }},
      {"read error in the resource directory", [](TFakeLauncherSystem& s, uint32_t) { s.ReadFailsAt = RawAt + 0x20; }},
      {"file cut short", [](TFakeLauncherSystem& s, uint32_t) { s.OwnFile.resize(s.OwnFile.size() - 1); }},
      {"no memory for the buffer", [](TFakeLauncherSystem& s, uint32_t) { s.AllocateFails = true; }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.Payload = PayloadOf(2 * slice + 100);
    uint32_t payloadAt = 0;
    system.OwnFile = LauncherImage(system.Payload, true, false, &payloadAt);
    // Setup comes after the image is built, since rows use the payload's place and size or shorten
    // the finished file.
    row.Setup(system, payloadAt);
    auto before = system.Files;
    TQuellonInstaller installer(system, Settings);

    EXPECT_EQ(1, installer.Run());

    ASSERT_EQ(1u, system.ErrorBoxes.size());
    EXPECT_EQ(LauncherTexts::ExtractMessage, system.ErrorBoxes[0]);
    EXPECT_TRUE(system.CommandLines.empty()) << "a damaged setup program was started";
    EXPECT_TRUE(before == system.Files) << "the temporary folder is not as it was";
  }
}

}  // namespace
