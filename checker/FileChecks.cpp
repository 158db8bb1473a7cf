// The checks of the files the script names: on the medium, regular, not
// too large to read, a program where a program is started, by a path the
// command line can quote, and an icon that Windows XP can show; and the
// addresses where a document may be named instead of a file.
#include <algorithm>
#include <map>

#include "actions/OpenDocumentTarget.h"
#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "platform/Text.h"

void TMediumChecker::Impl::CheckFiles() {
  CheckIcon16Keys();
  for (const TTextRef& ref : Model.Files) CheckFile(ref, ref.Value, ref.Line, ref.What());
  // Program paths are string names: the file may differ by language. Each
  // definition is checked once, reported at its own line.
  std::map<uint32_t, bool> checked;
  for (const TTextRef& ref : Model.FileStrings) {
    const std::string folded = FoldedName(ref.Value);
    auto check = [&](const TIniFileLines::TStoredLine& line, std::string_view language) {
      if (!checked.emplace(line.Number, true).second || line.Value().empty()) return;
      CheckFile(ref, std::string(line.Value()), line.Number,
                Concat({"string ", Quoted(ref.Value), language.empty() ? "" : " for ", language, ", ", ref.What()}));
    };
    auto all = All.Names.find(folded);
    if (all != All.Names.end()) {
      check(all->second, "");
      continue;
    }
    for (int i = 0; i < LanguageCount; ++i) {
      auto found = Languages[i].Names.find(folded);
      if (found != Languages[i].Names.end()) check(found->second, LanguageName(i));
    }
  }
}

void TMediumChecker::Impl::CheckIcon16Keys() {
  // An XP-style menu shows a group's 16-colour icon on a screen of fewer
  // than 256 colours; a group without one shows no icon there at all.
  std::map<size_t, bool> checked;
  for (const TActionModel& action : Model.Actions) {
    if (!AnsiSameText(action.Kind, "InstallDialogXP")) continue;
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group == Model.GroupByName.end() || !checked.emplace(group->second, true).second) continue;
      const TGroupModel& shown = Model.Groups[group->second];
      if (shown.Section < 0 || Model.Key(shown.Section, "Icon16FilePath")) continue;
      const TIniFileLines::TStoredLine* icon = Model.Key(shown.Section, "IconFilePath");
      if (!icon || icon->Value().empty()) continue;
      Model.Warn(Finding::MissingIcon16, icon->Number,
                 Concat({"group ", Quoted(ref.Target),
                         " has an IconFilePath but no Icon16FilePath: on a screen of fewer than 256 colours it shows "
                         "no icon; add Icon16FilePath with an icon of 16 colours"}));
    }
  }
}

void TMediumChecker::Impl::CheckFile(const TTextRef& ref, const std::string& path, uint32_t line,
                                     const std::string& what) {
  const bool program = ref.Role == TKeyRole::Program || ref.Role == TKeyRole::ProgramString;
  const bool document = ref.Role == TKeyRole::Document;
  const bool picture = !program && !document;
  const std::string file = Concat({"file ", Quoted(path), " (", what, ")"});
  if ((program || document) && !CheckAddress(ref, path, line, what)) return;
  // The program starts "path" parameters: a quote of the path's own ends
  // the quoted path early, whether or not such a file exists.
  if (program && path.find('"') != std::string::npos)
    Model.Warn(Finding::QuoteInPath, line,
               Concat({file,
                       " holds a double quote: the program starts the path between double quotes, which this "
                       "one ends early, so another program or none starts; write the path without quotes "
                       "(Windows file names hold none)"}));
  if (program && !Program.empty() && TMediumFolder::Place(path) == TMediumFolder::Place(Program)) {
    Model.Warn(Finding::StartsItself, line,
               Concat({file,
                       " is the menu program itself: it would start the menu again, and that one again, "
                       "without end"}));
    return;
  }
  const TMediumFile found = Folder.Find(path);
  switch (found.State) {
    case TMediumFile::Outside:
      // A path from a drive or its root to a file the medium holds works
      // only where the medium lies at that place: on the author's disk, not
      // on the customers' drives.
      if (const std::string relative = Folder.HeldAs(path); !relative.empty()) {
        const bool drive = found.OnDrive;
        Model.Warn(Finding::LeavesMedium, line,
                   Concat({file, drive ? " names a drive" : " starts at the root of the drive",
                           ", but the medium holds it: the program finds it only where the medium is that drive",
                           drive ? "" : "'s root folder", "; write the path relative to the medium, ", relative}));
        return;
      }
      // A program of the user's system (the editor, say) is named on
      // purpose; a picture there, or a path out of the medium by "..", a
      // share or the drive's root, is the medium relying on a machine.
      if ((program || document) && found.OnDrive)
        Model.Note(Finding::LeavesMedium, line,
                   Concat({file, " is on the user's machine, not on the medium: it is not checked"}));
      else
        Model.Warn(Finding::LeavesMedium, line,
                   Concat({file, " leaves the medium (", found.How, "): it is not checked",
                           picture ? ", and the program refuses to load where it is missing" : ""}));
      return;
    case TMediumFile::NotRegular:
      Model.Fail(Finding::NotRegularFile, line,
                 Concat({file, " is ", found.How,
                         ", not a regular file: the checker does not open it, and no disc "
                         "can hold it"}));
      return;
    case TMediumFile::Missing:
      if (ref.Role == TKeyRole::Program || document || ref.Role == TKeyRole::Picture ||
          ref.Role == TKeyRole::Picture16) {
        // A string name where the key wants the path itself.
        const TIniFileLines::TStoredLine* text = LooksLikePath(path) ? nullptr : AnyText(FoldedName(path));
        if (text) {
          Model.Fail(Finding::PathNotString, line,
                     Concat({ref.Key, " ", Quoted(path),
                             " is a string name, but this key holds a path as written, "
                             "not a string name: write the path itself, ",
                             ref.Key, "=", text->Value()}));
          return;
        }
      }
      if (ref.Role == TKeyRole::Picture16)
        Model.Warn(Finding::MissingIcon16, line,
                   Concat({file,
                           " is not on the medium: on a screen of fewer than 256 colours the program refuses "
                           "to load"}));
      else
        Model.Fail(Finding::MissingFile, line, Concat({file, " is not on the medium"}));
      return;
    case TMediumFile::Found:
      if (picture && found.Size > MaxPictureBytes)
        Model.Warn(Finding::TooLarge, line,
                   Concat({file, " is larger than ", IntToStr(static_cast<long long>(MaxPictureBytes >> 20)),
                           " MB: the checker does not read it"}));
      if (program) CheckProgram(found, ref, path, line, file);
      if (picture && found.Size <= MaxPictureBytes && EndsWithName(path, ".ico")) CheckIconImages(found, line, file);
      return;
  }
}

namespace {
// What a file that is no Windows program is, from its first bytes; null for
// a program, a batch file (which the system starts through its command
// interpreter), and an empty file (a placeholder for a program not yet
// built).
const char* NotAProgram(const std::string& head, std::string_view path) {
  if (head.empty() || head.compare(0, 2, "MZ") == 0) return nullptr;
  for (const char* ext : {".bat", ".cmd", ".com"})
    if (EndsWithName(path, ext)) return nullptr;
  struct TMagic {
    std::string_view Start;
    const char* Kind;
  };
  static const TMagic Magics[] = {
      {"%PDF", "a PDF document"},
      {std::string_view("PK\x03\x04", 4), "a ZIP archive"},
      {std::string_view("PK\x05\x06", 4), "a ZIP archive"},
      {"Rar!", "a RAR archive"},
      {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
      {"\x1F\x8B", "a gzip archive"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "a Windows Installer package or an Office document"},
      {"\x7F"
       "ELF",
       "a Linux program"},
      {"\xCF\xFA\xED\xFE", "a macOS program"},
      {"\xCE\xFA\xED\xFE", "a macOS program"},
      {"\xCA\xFE\xBA\xBE", "a macOS program"},
      {"#!", "a Unix script"},
      {"\x89PNG", "a PNG picture"},
      {"\xFF\xD8\xFF", "a JPEG picture"},
      {"GIF8", "a GIF picture"},
      {std::string_view("\0\0\1\0", 4), "an icon"},
      {"BM", "a bitmap"},
      {"{\\rtf", "an RTF document"},
  };
  for (const TMagic& magic : Magics)
    if (head.compare(0, magic.Start.size(), magic.Start) == 0) return magic.Kind;
  // Letters, digits, punctuation and line ends only: a text of any 8-bit or
  // Unicode encoding but UTF-16 (which has zero bytes).
  const bool text = std::all_of(head.begin(), head.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f';
  });
  if (head.compare(0, 2, "\xFF\xFE") == 0 || head.compare(0, 2, "\xFE\xFF") == 0 || text) {
    const size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const std::string begin = FoldedName(start == std::string::npos ? std::string() : head.substr(start, 16));
    if (begin.compare(0, 5, "<?xml") == 0) return "an XML document";
    if (begin.compare(0, 5, "<html") == 0 || begin.compare(0, 9, "<!doctype") == 0) return "an HTML page";
    return "a text file";
  }
  return "a file of another kind (it does not begin with \"MZ\", as programs do)";
}
}  // namespace

void TMediumChecker::Impl::CheckProgram(const TMediumFile& file, const TTextRef& ref, const std::string& path,
                                        uint32_t line, const std::string& what) {
  const char* kind = NotAProgram(ReadFileHead(file.Local, 512), path);
  if (!kind) return;
  // A menu entry opens a document of its name with the document's program;
  // ExecuteProgram starts programs only.
  if (ref.Role == TKeyRole::ProgramString && OpenKindOf(path) == TOpenKind::Document)
    Model.Note(Finding::NotAProgram, line, Concat({what, " is ", kind, ": opened with its program"}));
  else if (ref.Role == TKeyRole::ProgramString)
    Model.Warn(Finding::NotAProgram, line,
               Concat({what, " is ", kind,
                       ", not a Windows program, but named as one: starting it fails, and "
                       "nothing says so; name it by the extension of its kind to open it with its program"}));
  else
    Model.Warn(Finding::NotAProgram, line,
               Concat({what, " is ", kind,
                       ", not a Windows program: starting it fails, and nothing says so; use OpenDocument to "
                       "open it with its program"}));
}

bool TMediumChecker::Impl::CheckAddress(const TTextRef& ref, const std::string& path, uint32_t line,
                                        const std::string& what) {
  const TOpenKind kind = OpenKindOf(path);
  const std::string named = Concat({Quoted(path), " (", what, ")"});
  if (kind == TOpenKind::Address) {
    if (ref.Role == TKeyRole::Program)
      Model.Warn(Finding::NotAProgram, line,
                 Concat({"address ", named,
                         " is not a Windows program: starting it fails, and nothing says so; use OpenDocument to "
                         "open it with its program"}));
    else if (ref.Role == TKeyRole::ProgramString)
      Model.Note(Finding::NotAProgram, line, Concat({"address ", named, ": opened with its program"}));
    return false;
  }
  if (kind == TOpenKind::Refused && ref.Role == TKeyRole::Document) {
    Model.Fail(Finding::RefusedAddress, line,
               Concat({named,
                       " is neither a file's path nor an http://, https:// or mailto: address: the program opens "
                       "nothing (no other kind of address is handed to the system, which could start any "
                       "program with it)"}));
    return false;
  }
  return true;
}

void TMediumChecker::Impl::CheckIconImages(const TMediumFile& file, uint32_t line, const std::string& what) {
  std::string data, reason;
  if (!ReadLocalFile(file.Local, data, reason, MaxPictureBytes) || data.size() < 6) return;
  auto u32 = [&data](size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
  };
  // A directory the program refuses is reported by the load; here only
  // one it takes counts: every image a PNG image, none a bitmap.
  const size_t count = static_cast<uint8_t>(data[4]) | static_cast<uint8_t>(data[5]) << 8;
  if (count == 0 || data.size() < 6 + 16 * count) return;
  for (size_t entry = 6; entry < 6 + 16 * count; entry += 16) {
    const uint32_t at = u32(entry + 12);
    if (at >= data.size() || data.compare(at, 4, "\x89PNG") != 0) return;
  }
  Model.Warn(Finding::PngOnlyIcon, line,
             Concat({what,
                     " holds PNG images only, no bitmap image: Windows XP cannot decode PNG, and there the "
                     "program refuses to load; save a bitmap image in the icon beside them"}));
}
