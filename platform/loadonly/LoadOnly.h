#pragma once
// What a tool sets up on the load-only machine before it loads a medium:
// the program's own file with the bitmaps it is built with, the medium's
// files, and the screen. The tool starts the machine afresh for every load
// and stops it afterwards; nothing is left from one load to the next.
#include <string>

namespace LoadOnly {

// The depth of a true-colour screen, as a fresh machine has.
constexpr int TrueColourBitsPerPixel = 32;

// An empty machine whose program is the file programPath, on a screen of
// bitsPerPixel (bits per pixel times planes).
void Start(const std::string& programPath, int bitsPerPixel);
// A bitmap resource of the program's file, by name, at that size in pixels.
void AddBitmapResource(const std::string& name, int width, int height);
// A file of the machine, by its full path there.
void AddFile(const std::string& path, const std::string& content);
// Forgets the files and resources, and puts back a true-colour screen.
void Stop();

}  // namespace LoadOnly
