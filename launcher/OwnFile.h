#pragma once
// The launcher's own program file, read through the system, as the
// resource directory walker reads files: the payload and the packed values
// are both found this way.
#include "launcher/LauncherSystem.h"
#include "launcher/PayloadLocator.h"

class TOwnFile : public TFileReader {
 public:
  explicit TOwnFile(TLauncherSystem& system) : System(system) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    return System.ReadOwnFile(offset, buffer, count);
  }

 private:
  TLauncherSystem& System;
};
