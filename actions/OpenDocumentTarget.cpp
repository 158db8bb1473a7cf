#include "actions/OpenDocumentTarget.h"

#include "engine/IniFiles.h"

namespace {
bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AnsiSameText(text.substr(0, prefix.size()), prefix);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

TOpenKind OpenKindOf(std::string_view target) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (StartsWithText(target, scheme)) return TOpenKind::Address;
  const size_t colon = target.find(':');
  const bool drive = colon == 1 && IsLetter(target[0]);
  if (colon != std::string_view::npos && (!drive || target.find(':', 2) != std::string_view::npos))
    return TOpenKind::Refused;
  const size_t slash = target.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? target : target.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return TOpenKind::Program;
  const std::string_view extension = name.substr(dot);
  for (const char* program : {".exe", ".com", ".bat", ".cmd", ".pif", ".scr"})
    if (AnsiSameText(extension, program)) return TOpenKind::Program;
  return TOpenKind::Document;
}
