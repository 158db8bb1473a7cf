// The load-only machine opens no document: the tools that use it only
// examine a medium.
#include "platform/Shell.h"

namespace Platform {

bool OpenWithShell(const std::string&, TProcessInformation& info) {
  info.Error = 50;  // ERROR_NOT_SUPPORTED
  return false;
}

}  // namespace Platform
