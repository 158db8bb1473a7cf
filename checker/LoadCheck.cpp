// The load runs the program's own run controller on the load-only machine:
// the configuration and the pictures the groups name are put into its
// in-memory file system under the medium folder "C:\Medium", as if the
// program lay there. A picture that the medium lacks (or that the checker
// does not read: outside the medium, no regular file, too large) is
// reported by the file check; here a stand-in of its kind takes its place,
// so that the load goes on to whatever else it would refuse.
#include "checker/LoadCheck.h"

#include <set>

#include "checker/CheckerText.h"
#include "checker/MediumFolder.h"
#include "checker/MediumModel.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "menus/InstallerGroups.h"
#include "menus/XPInstallationGroupFram.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/loadonly/LoadOnly.h"

namespace {
const char MediumFolderPath[] = "C:\\Medium\\";
const char ProgramPath[] = "C:\\Medium\\Pelmora.exe";
const char IniPath[] = "C:\\Medium\\Pelmora.ini";
const char PictureErrorStart[] = "Cannot load the picture \"";

// A little-endian field.
void Put(std::string& data, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) data[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// One pixel, as a bitmap or an icon file; nothing for another kind.
std::string StandIn(const std::string& path) {
  const std::string folded = FoldedName(path);
  auto endsWith = [&](const char* ext) {
    const std::string e(ext);
    return folded.size() >= e.size() && folded.compare(folded.size() - e.size(), e.size(), e) == 0;
  };
  if (endsWith(".bmp")) {
    std::string bmp(14 + 40 + 4, '\0');
    Put(bmp, 0, 0x4D42, 2);  // "BM"
    Put(bmp, 2, uint32_t(bmp.size()), 4);
    Put(bmp, 10, 54, 4);  // the pixels
    Put(bmp, 14, 40, 4);  // header size
    Put(bmp, 18, 1, 4);   // width
    Put(bmp, 22, 1, 4);   // height
    Put(bmp, 26, 1, 2);   // planes
    Put(bmp, 28, 24, 2);  // bits per pixel
    return bmp;
  }
  if (endsWith(".ico")) {
    std::string ico(6 + 16 + 40 + 8, '\0');
    Put(ico, 2, 1, 2);  // an icon
    Put(ico, 4, 1, 2);  // one image
    ico[6] = 1;         // 1 x 1
    ico[7] = 1;
    Put(ico, 10, 1, 2);   // planes
    Put(ico, 12, 32, 2);  // bits
    Put(ico, 14, 48, 4);  // length of the image
    Put(ico, 18, 22, 4);  // where it is
    Put(ico, 22, 40, 4);  // its bitmap header: size,
    Put(ico, 26, 1, 4);   // width,
    Put(ico, 30, 2, 4);   // twice the height (image and mask),
    Put(ico, 34, 1, 2);   // planes,
    Put(ico, 36, 32, 2);  // bits
    return ico;
  }
  return std::string();
}

struct TLoadResult {
  bool Failed = false;
  std::string Message;
  size_t Groups = 0;
  size_t Actions = 0;
};

}  // namespace

void StartMachineWithMedium(const TMediumModel& model, const TMediumFolder& folder, const std::string& text,
                            int bitsPerPixel, TMissingPictures missing) {
  LoadOnly::Start(ProgramPath, bitsPerPixel);
  // The bitmaps the program is built with; their sizes change nothing a
  // load can refuse.
  for (const char* bitmap : XPBitmaps::All) LoadOnly::AddBitmapResource(bitmap, 1, 1);
  LoadOnly::AddFile(IniPath, text);
  std::set<std::string> added;
  for (const std::string& picture : model.Pictures) {
    // Many groups may show one icon: each file is read once.
    if (!added.insert(picture).second) continue;
    // Only a regular file on the medium is read; a stand-in takes the place
    // of any other, outside the medium too, where the checker never looks.
    const TMediumFile file = folder.Find(picture);
    std::string data, reason;
    if (file.State != TMediumFile::Found || !ReadLocalFile(file.Local, data, reason, MaxPictureBytes)) {
      if (missing == TMissingPictures::Missing) continue;
      data = StandIn(picture);
      if (data.empty()) continue;
    }
    // Where the program looks for it: a path with a drive or from the
    // drive's root as written, any other from the medium folder.
    const bool rooted = file.OnDrive || picture[0] == '\\' || picture[0] == '/';
    LoadOnly::AddFile(rooted ? picture : Concat({MediumFolderPath, picture}), data);
  }
  Application = new TApplication();
  Screen = new TScreen();
}

void StopMachineWithMedium() {
  TPelmora::FreeAll();
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
  LoadOnly::Stop();
}

namespace {
TLoadResult LoadOnce(const TMediumModel& model, const TMediumFolder& folder, const std::string& text,
                     int bitsPerPixel) {
  StartMachineWithMedium(model, folder, text, bitsPerPixel, TMissingPictures::StandIns);
  TLoadResult result;
  try {
    Application->Initialize();
    TPelmora::Instance()->LoadConfiguration();
  } catch (const std::exception& e) {
    result.Failed = true;
    result.Message = e.what();
  }
  result.Groups = TInstallerGroupRepository::Instance()->Groups.size();
  result.Actions = TPelmoraActionRepository::Instance()->Actions.size();
  StopMachineWithMedium();
  return result;
}

// The keys of an item's table, with those of the tables it derives from,
// that have the role.
std::vector<const char*> KeysOf(const TScriptKeys* keys, TKeyRole role) {
  std::vector<const char*> names;
  for (const TScriptKeys* table = keys; table; table = table->Base)
    for (const TScriptKey& key : *table)
      if (key.Role == role) names.push_back(key.Name);
  return names;
}

// The line of the key that made the load fail, as near as the message and
// the place where the load stopped tell.
uint32_t FailureLine(TMediumModel& model, const TLoadResult& result) {
  auto keyLine = [&](int section, const char* key, uint32_t otherwise) {
    const TIniFileLines::TStoredLine* line = model.Key(section, key);
    return line ? line->Number : otherwise;
  };
  // A count the program refuses names its key.
  auto countLine = [&](const TListedModel& item) {
    for (const char* count : KeysOf(item.Keys, TKeyRole::Count))
      if (result.Message.find(count) != std::string::npos) return keyLine(item.Section, count, item.Line);
    return item.Line;
  };
  if (result.Groups < model.Groups.size()) return countLine(model.Groups[result.Groups]);
  if (result.Actions < model.Actions.size()) {
    const TActionModel& action = model.Actions[result.Actions];
    if (result.Message.compare(0, sizeof(PictureErrorStart) - 1, PictureErrorStart) == 0) {
      const size_t end = result.Message.find('"', sizeof(PictureErrorStart) - 1);
      const std::string path =
          result.Message.substr(sizeof(PictureErrorStart) - 1, end - (sizeof(PictureErrorStart) - 1));
      for (const TNameRef& ref : action.Groups) {
        auto group = model.GroupByName.find(ref.Target);
        if (group == model.GroupByName.end()) continue;
        const TGroupModel& shown = model.Groups[group->second];
        for (TKeyRole role : {TKeyRole::Picture, TKeyRole::Picture16})
          for (const char* key : KeysOf(shown.Keys, role))
            if (model.Value(shown.Section, key) == path) return keyLine(shown.Section, key, action.Line);
      }
    }
    return countLine(action);
  }
  return 1;
}
}  // namespace

namespace {
// For a picture refused as not of the kind its extension names, what the
// file is and what to do ("; the file is a BMP picture: name it .bmp, or
// convert it"); empty for any other refusal.
std::string WhatThePictureIs(const TMediumFolder& folder, const std::string& message) {
  const size_t from = sizeof(PictureErrorStart) - 1;
  const size_t end = message.find('"', from);
  if (message.compare(0, from, PictureErrorStart) != 0 || end == std::string::npos) return std::string();
  const std::string reason = message.substr(end);
  if (reason.find("it is not an icon file") == std::string::npos &&
      reason.find("it is not a bitmap file") == std::string::npos)
    return std::string();
  const TMediumFile file = folder.Find(message.substr(from, end - from));
  if (file.State != TMediumFile::Found) return std::string();
  struct TKind {
    std::string_view Start;
    const char* Kind;
    const char* Extension;  // the program's name for the kind, or null where it shows none
  };
  static const TKind Kinds[] = {
      {"BM", "a BMP picture", ".bmp"},
      {std::string_view("\0\0\1\0", 4), "an icon", ".ico"},
      {"\x89PNG", "a PNG picture", nullptr},
      {"\xFF\xD8\xFF", "a JPEG picture", nullptr},
      {"GIF8", "a GIF picture", nullptr},
  };
  const std::string head = ReadFileHead(file.Local, 8);
  for (const TKind& kind : Kinds)
    if (head.compare(0, kind.Start.size(), kind.Start) == 0) {
      if (kind.Extension && EndsWithName(file.Local, kind.Extension)) break;  // its kind, yet damaged
      return kind.Extension ? Concat({"; the file is ", kind.Kind, ": name it ", kind.Extension, ", or convert it"})
                            : Concat({"; the file is ", kind.Kind, ", which the program cannot show: convert it to ",
                                      EndsWithName(file.Local, ".bmp") ? "a bitmap" : "an icon"});
    }
  return std::string();
}
}  // namespace

void CheckLoad(TMediumModel& model, const TMediumFolder& folder, const std::string& text) {
  std::string reported;
  for (int bits : {LoadOnly::TrueColourBitsPerPixel, 4}) {
    const TLoadResult result = LoadOnce(model, folder, text, bits);
    if (!result.Failed || result.Message == reported) continue;
    model.Fail(Finding::LoadRefused, FailureLine(model, result),
               Concat({"the program refuses to load this medium", bits < 8 ? " on a 16-colour screen" : "", ": ",
                       result.Message, WhatThePictureIs(folder, result.Message)}));
    reported = result.Message;
  }
}
