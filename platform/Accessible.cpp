// The part of the screen readers' interface every platform shares.
#include "platform/Accessible.h"

std::string WithoutAccelerators(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}
