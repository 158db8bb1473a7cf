#include "checker/MediumPrint.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "checker/MediumInput.h"
#include "checker/ProgramLoad.h"
#include "launcher/LauncherPacking.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {
// A file of this machine read where the packer's reading asks: a launcher
// may carry a payload of gigabytes, and only its headers and resource
// directory are read.
class TLocalFile : public TFileReader {
 public:
  explicit TLocalFile(std::ifstream& file) : File(file) {}
  virtual ~TLocalFile() = default;
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    File.clear();
    File.seekg(static_cast<std::streamoff>(offset));
    File.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return File.gcount() == static_cast<std::streamsize>(count);
  }

 private:
  std::ifstream& File;
};
}  // namespace

int PrintScript(const std::string& given, std::string& out, std::string& err) {
  TMediumInput input;
  if (!OpenMedium(given, input, err)) return 2;
  out += input.IniPath + "\n";
  return 0;
}

int PrintActions(const std::string& given, std::string& out, std::string& err) {
  TMediumInput input;
  if (!OpenMedium(given, input, err)) return 2;
  const TProgramLoad load = LoadAsTheProgram(input);
  if (!load.Loaded) {
    err = Concat({input.IniPath, ": the program refuses to load this medium: ", load.Error});
    return 2;
  }
  for (const TLoadedAction& action : load.Actions) out += Concat({Utf8OfAnsi(action.Name), "\t", action.Type, "\n"});
  return 0;
}

bool ProgramLine(const std::string& path, std::string& line, std::string& reason) {
  std::error_code error;
  // Never opened unless it is a regular file: a FIFO would block the open.
  if (!fs::is_regular_file(path, error)) {
    reason = Concat({path, error ? Concat({": ", error.message()}) : ": not a regular file"});
    return false;
  }
  std::ifstream opened(fs::path(path), std::ios::binary);
  if (!opened) {
    reason = Concat({path, ": cannot read the file: ", std::error_code(errno, std::generic_category()).message()});
    return false;
  }
  TLocalFile file(opened);
  const TLauncherInspection inspection = InspectLauncherFile(file);
  if (inspection.Kind == TLauncherInspection::NotAProgram) {
    line = Concat({PrintTexts::Other, "\t", PrintTexts::Unsigned, "\t", path});
    return true;
  }
  // A launcher carries its mark and the setup program it starts; the bare
  // launcher of the build, without one, is a program like any other.
  const bool launcher = inspection.Kind == TLauncherInspection::Launcher && !inspection.PayloadLanguages.empty();
  line = Concat({launcher ? PrintTexts::Launcher : PrintTexts::Program, "\t",
                 CarriesSignature(file) ? PrintTexts::Signed : PrintTexts::Unsigned, "\t", path});
  return true;
}

int PrintPrograms(const std::vector<std::string>& files, std::string& out, std::string& err) {
  int code = 0;
  for (const std::string& path : files) {
    std::string line, reason;
    if (ProgramLine(path, line, reason)) {
      out += line + "\n";
    } else {
      err += reason + "\n";
      code = 2;
    }
  }
  return code;
}
