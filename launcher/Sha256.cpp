/*
 * Computes SHA-256 digests over bytes that arrive in pieces of any size, and writes raw bytes as
 * hexadecimal text. Add gathers input in a 64-byte buffer and passes each full one to Block, which
 * mixes it into State. Finish pads the message through Add and reads the digest out of State, so
 * one object serves one message: Add in message order, then Finish once.
 */
#include "launcher/Sha256.h"

#include <cstring>

namespace {

constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// bits must be 1 to 31: with 0 the left shift would be by 32, which is undefined.
uint32_t Rotate(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

}  // namespace

TSha256::TSha256()
    : State{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void TSha256::Block(const uint8_t* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Shifts make the words big-endian whatever the processor's byte order.
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
           block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = State[0], b = State[1], c = State[2], d = State[3], e = State[4], f = State[5], g = State[6],
           h = State[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + RoundConstants[i] + w[i];
    uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // Moved from h downwards, so that each variable takes its neighbour's value from before this
    // round.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  State[0] += a;
  State[1] += b;
  State[2] += c;
  State[3] += d;
  State[4] += e;
  State[5] += f;
  State[6] += g;
  State[7] += h;
}

void TSha256::Add(const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  TotalBytes += size;
  while (size > 0) {
    // With 60 bytes pending and 10 given, 4 complete a block and 6 stay pending.
    size_t take = 64 - PendingSize < size ? 64 - PendingSize : size;
    std::memcpy(Pending + PendingSize, bytes, take);
    PendingSize += take;
    bytes += take;
    size -= take;
    if (PendingSize == 64) {
      Block(Pending);
      PendingSize = 0;
    }
  }
}

void TSha256::Finish(uint8_t* digest) {
  // The bit 1, zeros up to 56 bytes of the last block, the length in bits.
  uint64_t bits = TotalBytes * 8;
  uint8_t padding[72] = {0x80};
  // Counts the 0x80 byte too. With 3 bytes pending it is 53, and the length ends the block at 64;
  // with 60 pending the length no longer fits, so 60 runs into a second block, ending at 128.
  size_t zeros = (PendingSize < 56 ? 56 : 120) - PendingSize;
  for (int i = 0; i < 8; ++i) padding[zeros + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  // Raises TotalBytes as well, so the bit length had to be taken before.
  Add(padding, zeros + 8);
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<uint8_t>(State[i] >> (24 - 8 * k));
  }
}

std::string Sha256Of(const std::string& bytes) {
  TSha256 hash;
  hash.Add(bytes.data(), bytes.size());
  uint8_t digest[TSha256::DigestBytes];
  hash.Finish(digest);
  // The explicit size keeps zero bytes inside the digest.
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, since a negative char would index before the digits.
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}
