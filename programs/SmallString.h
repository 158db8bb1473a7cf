#pragma once
// Keeps the statically linked C++ runtime small; included before every C++
// source of the Windows builds (see SmallRuntime.cpp for the rest).
//
// libstdc++ declares the members of std::string as instantiated inside the
// library, in one object (string-inst.o). A static program that uses
// std::string then links that whole object, about 23 KB, of which it calls
// a fraction. The library's own switch value -1 drops those declarations
// for basic_string alone (it is meant for its assertion mode, which we do
// not turn on): the members we use are then instantiated in our objects,
// and the linker keeps only those.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1

// The containers name the member that failed when a size is beyond what can
// be allocated ("basic_string::_M_create", "vector::reserve", ...). Our
// objects have no shared pool of strings, so each one carried its own copies
// of those names: about 1.5 KB of the menu program, for a message that its
// runtime (SmallRuntime.cpp: out of memory) never shows. One short text,
// an inline variable so the linker keeps a single copy, stands for all of
// them. The declaration comes first, untouched; every later use in the
// library's headers is a call.
#include <bits/functexcept.h>
inline constexpr char SmallRuntimeLengthError[] = "too long";
#define __throw_length_error(message) __throw_length_error(::SmallRuntimeLengthError)
