// The payload copied out of the launcher's own image in slices through one
// buffer, whatever its size; a read error or no buffer is the extraction
// message with nothing left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeLauncherSystem.h"
#include "ProgramImage.h"
#include "launcher/QuellonInstaller.h"

namespace {

// A payload of count bytes that differ from slice to slice.
std::string PayloadOf(uint32_t count) {
  std::string bytes(count, '\0');
  // i * 7 alone repeats every 256 bytes, which would hide a slice copied twice or in the wrong
  // place. The second term shifts the pattern: byte 4096 would be 0 like byte 0, but 4096 / 4093
  // adds 1.
  for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4093);
  return bytes;
}

// The sizes lie around the slice's edges: nothing to copy, a single byte, one byte less than a
// slice, exactly one, one byte over, and two and a half slices.
TEST(PayloadCopy, EveryPayloadSizeIsCopiedExactlyThroughOneBuffer) {
  const uint32_t slice = TQuellonInstaller::CopySliceBytes;
  for (uint32_t size : {0u, 1u, slice - 1, slice, slice + 1, 2 * slice + slice / 2}) {
    SCOPED_TRACE("payload of " + std::to_string(size) + " bytes");
    TFakeLauncherSystem system;
    system.Payload = PayloadOf(size);
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(0, installer.Run());
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
    // contents.
    EXPECT_TRUE(system.InstallerContentAtRun == system.Payload)
        << "copied " << system.InstallerContentAtRun.size() << " bytes of " << size;
    // One allocation whatever the size, even for the empty payload. ASSERT stops the test before
    // BufferSizes[0] is read from an empty list.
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
  const TRow rows[] = {
      {"read error in the first slice", [](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + 10; }},
      {"read error in a later slice", [=](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + slice + 5; }},
      {"read error in the last byte",
       [](TFakeLauncherSystem& s, uint32_t at) { s.ReadFailsAt = at + s.Payload.size() - 1; }},
      {"read error in the resource directory",
       [](TFakeLauncherSystem& s, uint32_t) { s.ReadFailsAt = TProgramImage::SectionAddress + 0x20; }},
      {"file cut short", [](TFakeLauncherSystem& s, uint32_t) { s.OwnFile.resize(s.OwnFile.size() - 1); }},
      {"no memory for the buffer", [](TFakeLauncherSystem& s, uint32_t) { s.AllocateFails = true; }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.Payload = PayloadOf(2 * slice + 100);
    // The payload after its digest; where it lies once the image is loaded.
    TProgramImage image = ProgramImage({{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"},
                                        {10, "PAYLOADSHA256", 0, Sha256Of(system.Payload)},
                                        {10, "APPDATA", 0, system.Payload}});
    system.OwnFile = image.Bytes;
    row.Setup(system, image.Loaded("bytes:10/APPDATA/0"));
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);

    EXPECT_EQ(1, installer.Run());

    ASSERT_EQ(1u, system.ErrorBoxes.size());
    EXPECT_EQ(LauncherTexts::ExtractMessage, system.ErrorBoxes[0]);
    EXPECT_TRUE(system.CommandLines.empty()) << "a damaged setup program was started";
    EXPECT_TRUE(before == system.Files) << "the temporary folder is not as it was";
  }
}

}  // namespace
