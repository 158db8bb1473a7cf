// The check of a script's encoding. The program keeps every character of a
// Unicode file, so such a file needs no word. A file in an ANSI code page
// is read in the code page of the Windows it runs on: its bytes beyond
// ASCII are the letters the author saw only where that code page is the
// author's own.
#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/Text.h"

void TMediumChecker::Impl::CheckEncoding() {
  if (ScriptEncodingOf(Text) != TScriptEncoding::Ansi) return;
  // By line, as the reader counts lines; the text ends at its first NUL.
  uint32_t line = 1;
  for (size_t i = 0; i < Text.size() && Text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    if (c < 0x80) continue;
    // A note of the whole file, as a comment on its first line can allow.
    Model.Note(Finding::UnshowableCharacter, 1,
               Concat({"the file is written in an ANSI code page, which Windows reads in the user's own: its letters "
                       "beyond ASCII (the first at line ",
                       IntToStr(line),
                       ") show as other letters on a Windows of another code page (a Greek one, say); saved as UTF-8 "
                       "it shows the same everywhere"}));
    return;
  }
}
