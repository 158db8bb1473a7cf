// The payload's digest: the packer's SHA-256 against published test
// vectors, and the launcher's check of the payload against the digest it
// carries, on a launcher image with and without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeLauncherSystem.h"
#include "LauncherFiles.h"
#include "launcher/QuellonInstaller.h"
#include "launcher/Sha256.h"

namespace {

TEST(PayloadHash, Sha256GivesThePublishedDigests) {
  struct TRow {
    const char* Comment;
    std::string Input;
    const char* Digest;
  };
  const TRow rows[] = {
      {"nothing: the padding alone", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"one block", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"56 bytes: the length goes into a second block", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"a million bytes, many blocks", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(row.Digest, HexOf(Sha256Of(row.Input))) << row.Comment;
  }
}

TEST(PayloadHash, SlicesOfAnySizeGiveTheDigestOfTheWhole) {
  std::string bytes(1000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
  const std::string whole = Sha256Of(bytes);
  for (size_t slice : {1u, 63u, 64u, 65u, 999u}) {
    TSha256 hash;
    for (size_t at = 0; at < bytes.size(); at += slice) hash.Add(bytes.data() + at, std::min(slice, bytes.size() - at));
    uint8_t digest[TSha256::DigestBytes];
    hash.Finish(digest);
    EXPECT_EQ(HexOf(whole), HexOf(std::string(reinterpret_cast<char*>(digest), sizeof digest)))
        << "slices of " << slice;
  }
}

// A launcher image carrying SetupProgram and, unless empty, this digest
// resource.
std::string LauncherWithDigest(const std::string& digest) {
  std::vector<TImageResource> more;
  if (!digest.empty()) more.push_back({10, "PAYLOADSHA256", 0, digest});
  return ProgramImage(Launcher(more)).Bytes;
}

TEST(PayloadHash, TheLauncherRunsOnlyAPayloadThatMatchesItsDigest) {
  const std::string digest = Sha256Of(SetupProgram);
  std::string otherDigest = digest;
  otherDigest[31] = static_cast<char>(otherDigest[31] ^ 1);
  struct TRow {
    const char* Comment;
    std::string OwnFile;
    bool NoHash;
    bool HashFails;
    bool Runs;
    bool Hashed;  // the payload went through the system's hash
  };
  const TRow rows[] = {
      // 1: the packer's digest of the payload: checked, run
      {"the digest matches", LauncherWithDigest(digest), false, false, true, true},
      // 2: one bit differs (a scratched disc, a broken download)
      {"the digest does not match", LauncherWithDigest(otherDigest), false, false, false, true},
      // 3: every launcher carries one (the build stores the built-in
      // payload's): without one it is damaged, never run unchecked
      {"no digest", LauncherWithDigest(""), false, false, false, false},
      // 4: a digest of any other size is damage, not a missing digest
      {"31 bytes", LauncherWithDigest(digest.substr(0, 31)), false, false, false, false},
      {"33 bytes", LauncherWithDigest(digest + "x"), false, false, false, false},
      // 5: a system with no hash at all (before Vista) runs it unchecked,
      // as before digests, even a damaged one: it has no way to tell
      {"the system has no hash", LauncherWithDigest(otherDigest), true, false, true, false},
      // 6: the hash exists but fails: the payload is not trusted
      {"the system's hash fails", LauncherWithDigest(digest), false, true, false, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TFakeLauncherSystem system;
    system.OwnFile = row.OwnFile;
    system.NoHash = row.NoHash;
    system.HashFails = row.HashFails;
    auto before = system.Files;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(row.Runs ? 0 : 1, installer.Run());
    if (row.Runs) {
      EXPECT_EQ(std::vector<std::string>{}, system.ErrorBoxes);
      EXPECT_EQ(SetupProgram, system.InstallerContentAtRun);
    } else {
      EXPECT_EQ(std::vector<std::string>{"An error occurred while extracting installation program."},
                system.ErrorBoxes);
      // Nothing started, nothing left.
      EXPECT_TRUE(system.CommandLines.empty());
      EXPECT_TRUE(system.ShellStarts.empty());
    }
    EXPECT_EQ(row.Hashed ? SetupProgram.size() : 0u, system.BytesHashed);
    EXPECT_EQ(before.size(), system.Files.size());
    for (const auto& entry : system.Files) EXPECT_TRUE(before.count(entry.first)) << "left behind: " << entry.first;
  }
}

TEST(PayloadHash, ADamagedWayToTheDigestIsNeverALauncherWithoutOne) {
  // One payload byte changed, and the digest's entry damaged so that it no
  // longer reads as the digest's: the launcher refuses either way.
  struct TRow {
    const char* Comment;
    std::function<void(TProgramImage&)> Damage;
  };
  const TRow rows[] = {
      {"a letter of its name",
       [](TProgramImage& image) { image.Bytes[image.At.at("name:PAYLOADSHA256") + 4] ^= 0x01; }},
      {"one named entry fewer", [](TProgramImage& image) { image.Bytes[image.At.at("type:10") + 12] -= 1; }},
      {"no language", [](TProgramImage& image) { image.Bytes[image.At.at("names:10/PAYLOADSHA256") + 14] = 0; }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TProgramImage image = ProgramImage(Launcher({{10, "PAYLOADSHA256", 0, Sha256Of(SetupProgram)}}));
    image.Bytes[image.At.at("bytes:10/APPDATA/0")] ^= 0x01;
    row.Damage(image);
    TFakeLauncherSystem system;
    system.OwnFile = image.Bytes;
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(1, installer.Run());
    EXPECT_EQ(std::vector<std::string>{LauncherTexts::ExtractMessage}, system.ErrorBoxes);
    EXPECT_TRUE(system.CommandLines.empty()) << "the damaged payload ran";
  }
}

TEST(PayloadHash, APayloadOfManySlicesIsHashedWhole) {
  std::string payload(TQuellonInstaller::CopySliceBytes + 77, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i ^ i >> 11);
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "one byte of the last slice changed" : "undamaged");
    TFakeLauncherSystem system;
    system.OwnFile = ProgramImage({{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"},
                                   {10, "APPDATA", 0, payload},
                                   {10, "PAYLOADSHA256", 0, Sha256Of(payload)}})
                         .Bytes;
    if (damaged) {
      size_t at = system.OwnFile.find(payload) + payload.size() - 1;
      system.OwnFile[at] = static_cast<char>(system.OwnFile[at] ^ 0x40);
    }
    TQuellonInstaller installer(system, TestSettings);
    EXPECT_EQ(damaged ? 1 : 0, installer.Run());
    EXPECT_EQ(payload.size(), system.BytesHashed);
  }
}

}  // namespace
