#pragma once
// Texts built from pieces: error messages and numbered keys. One function
// for all of them instead of a chain of concatenations at every place,
// each of which costs the program its own temporaries and clean-ups.
#include <initializer_list>
#include <string>
#include <string_view>

// The pieces, one after the other.
std::string Concat(std::initializer_list<std::string_view> pieces);
// A number in decimal digits, with a '-' when negative.
std::string IntToStr(long long value);
