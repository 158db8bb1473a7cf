#pragma once
// The system's text for an error code as a string, for the messages of the
// menu program's exceptions, which add their own full stop. Made from the
// launcher's buffer form (NoLibraryErrorText.h), which the programs without
// a C++ library use alone.
#include <cstdint>
#include <string>

std::string SystemErrorText(uint32_t code);
