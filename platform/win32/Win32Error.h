#pragma once
// The system's text for an error code, for messages that name a reason.
#include <cstdint>
#include <string>

std::string SystemErrorText(uint32_t code);
