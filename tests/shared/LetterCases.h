#pragma once
// Letters and their lower-case forms as Windows maps them, for the tests
// of both case mappings: the system's (Windows) and the headless machine's
// own, which must agree with it for the letters of the languages a medium
// is written in.
#include <cstdint>

namespace LetterCases {

struct Pair {
  const char* What;
  uint32_t Letter;
  uint32_t Lower;  // the letter itself when it has no other case
};

constexpr Pair Pairs[] = {
    {"ASCII", 'Q', 'q'},
    {"Latin-1: A with diaeresis", 0xC4, 0xE4},
    {"Latin-1: thorn", 0xDE, 0xFE},
    {"the multiplication sign is no letter", 0xD7, 0xD7},
    {"sharp s has no capital here", 0xDF, 0xDF},
    {"Y with diaeresis lowers into Latin-1", 0x178, 0xFF},
    {"Polish: A with ogonek", 0x104, 0x105},
    {"Polish: L with stroke", 0x141, 0x142},
    {"Polish: N with acute", 0x143, 0x144},
    {"Polish: Z with dot above", 0x17B, 0x17C},
    {"Polish: Z with acute", 0x179, 0x17A},
    {"Czech: C with caron", 0x10C, 0x10D},
    {"Czech: R with caron", 0x158, 0x159},
    {"Hungarian: O with double acute", 0x150, 0x151},
    {"Turkish: G with breve", 0x11E, 0x11F},
    {"a small letter stays", 0x142, 0x142},
    {"Greek: Alpha", 0x391, 0x3B1},
    {"Greek: Omega", 0x3A9, 0x3C9},
    {"Greek: Alpha with tonos", 0x386, 0x3AC},
    {"Greek: Iota with tonos", 0x38A, 0x3AF},
    {"Greek: Omicron with tonos", 0x38C, 0x3CC},
    {"Greek: Omega with tonos", 0x38F, 0x3CE},
    {"Greek: Iota with dialytika", 0x3AA, 0x3CA},
    {"Cyrillic: A", 0x410, 0x430},
    {"Cyrillic: Ya", 0x42F, 0x44F},
    {"Cyrillic: Io", 0x401, 0x451},
    {"Ukrainian: Yi", 0x407, 0x457},
    {"Ukrainian: Ghe with upturn", 0x490, 0x491},
    {"Japanese: a katakana has no case", 0x30A2, 0x30A2},
    {"Chinese: a character has no case", 0x4E2D, 0x4E2D},
};

}  // namespace LetterCases
