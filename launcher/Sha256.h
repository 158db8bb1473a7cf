#pragma once
// SHA-256 for the packer (which stores the payload's digest in a launcher
// and shows it) and the tests. The launcher itself does not use it: it
// hashes with the system's bcrypt.dll, which costs it no code of its own,
// so every packed launcher is checked by a second, independent
// implementation of the same function.
#include <cstddef>
#include <cstdint>
#include <string>

class TSha256 {
 public:
  static constexpr size_t DigestBytes = 32;

  TSha256();
  void Add(const void* data, size_t size);
  // The digest of everything added; the object is spent afterwards.
  void Finish(uint8_t* digest);

 private:
  void Block(const uint8_t* block);

  uint32_t State[8];
  uint8_t Pending[64];
  size_t PendingSize = 0;
  uint64_t TotalBytes = 0;
};

// The digest of the bytes, as 32 raw bytes.
std::string Sha256Of(const std::string& bytes);
// Bytes in lower-case hexadecimal, two digits each.
std::string HexOf(const std::string& bytes);
