#pragma once
// The launcher's own program as the system loaded it, read through the
// system, as the resource directory walker reads files: the payload, its
// digest and the packed values are all found in the image that runs, never
// in whatever file stands at the launcher's path by then. A template over
// the system, as the run is (QuellonInstaller.h).
#include "launcher/LauncherSystem.h"
#include "launcher/PayloadLocator.h"

template <class TSystem>
class TOwnImageOn : public TFileReader {
 public:
  explicit TOwnImageOn(TSystem& system) : System(system) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    return System.ReadOwnImage(offset, buffer, count);
  }

 private:
  TSystem& System;
};
