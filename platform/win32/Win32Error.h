#pragma once
// The system's text for an error code, for the messages of exceptions,
// which add their own full stop.
#include <cstdint>
#include <string>

std::string SystemErrorText(uint32_t code);
