#pragma once
// Finds the payload in the launcher's own program file, by reading the
// file's resource directory with ordinary reads. The launcher then copies
// the payload with ordinary reads as well, never touching the mapped image:
// a read error of a damaged disc comes back as a failed read, which the
// launcher reports, instead of an in-page error that ends the process
// without a word.
#include <cstdint>

// Reads exactly count bytes at offset of the file; false otherwise (a read
// error, or the file ends first).
class TFileReader {
 public:
  virtual bool ReadAt(uint32_t offset, void* buffer, uint32_t count) = 0;

 protected:
  ~TFileReader() = default;
};

// The file position and size of the raw-data resource (type 10) of the
// given name (upper-case ASCII, as resource names are stored), in any
// language. False when the file is no Windows program, has no such
// resource, or its directory points outside the file.
bool FindRawDataResource(TFileReader& file, const char* name, uint32_t& offset, uint32_t& size);
