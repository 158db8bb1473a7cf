#pragma once
// What a path or address given to be opened is: a program, a document, a
// web or mail address, or something the menu refuses to hand to the shell.
#include <cstdint>
#include <string_view>

enum class TOpenKind : uint8_t {
  Program,   // started as a program: its name ends in a program's extension, or has none
  Document,  // any other file, opened with the program its kind is associated with
  Address,   // an http://, https:// or mailto: address
  Refused,   // any other scheme (a colon that is not a drive's): never handed to the shell
};

// Decided by the name alone, as Explorer decides, never by the contents:
// - an address starts with "http://", "https://" or "mailto:" (any case);
// - any other colon, except the one after a drive letter at the start,
//   makes a scheme that could start any protocol handler: refused;
// - a program is a file of the kinds Windows runs as themselves (their
//   registered open command is the file itself): .exe, .com, .bat, .cmd,
//   .pif and .scr; and a name with no extension, which the system starts as
//   name.exe. An installer package (.msi), a shortcut (.lnk), a script of
//   the scripting host are opened by another program: documents here.
TOpenKind OpenKindOf(std::string_view target);
