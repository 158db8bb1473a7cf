// The run controller and the program body of Pelmora.
//
// How it works: the program has no main window and no main message loop.
// The body loads the configuration (pool, groups, actions, in that order:
// actions look up texts and groups while they load) and then runs the chain
// of actions by name. Every window it ever shows is a modal dialog or a
// message box with its own loop; waits for started programs keep messages
// flowing through Application->ProcessMessages.
#include "engine/PelmoraMain.h"

#include "engine/LoadLimits.h"
#include "engine/PelmoraActions.h"
#include "engine/StringPool.h"
#include "menus/InstallerGroups.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

const char TPelmora::MainSection[] = "PelmoraMain";

namespace {
const char IniExtension[] = ".ini";
const char IniNotFoundText[] = "INI file not found.";
// Read as ReadString reads: when the key is written twice, the last counts.
constexpr TScriptKey MainKeys[] = {
    {"FirstAction", TKeyRole::NextAction, 0},
    // Read by the string pool: the language whose texts fill the names the
    // user's section lacks.
    {"FallbackLanguage", TKeyRole::Text, 0},
};

TPelmora* TheController = nullptr;
}  // namespace

const TScriptKeys TPelmora::Keys = KeyTable(MainKeys, nullptr);

TPelmora::TPelmora() : NextAction(ExitActionName) {}

TPelmora* TPelmora::Instance() {
  if (!TheController) TheController = new TPelmora();
  return TheController;
}

void TPelmora::FreeInstance() {
  delete TheController;
  TheController = nullptr;
}

void TPelmora::FreeAll() {
  FreeInstance();
  TPelmoraActionRepository::FreeInstance();
  TInstallerGroupRepository::FreeInstance();
  TStringPool::FreeInstance();
}

void TPelmora::LoadConfiguration() {
  // The program's own path in UTF-8, with the wide-character calls: the
  // medium may have been copied into a folder whose name the ANSI code page
  // cannot spell.
  const std::string programPath = Platform::ModuleFileName();
  const std::string iniPath = Paths::ChangeFileExt(programPath, IniExtension);
  if (!Platform::FileExists(iniPath)) {
    ShowErrorMessageDialog(IniNotFoundText);
    return;
  }
  std::unique_ptr<TMemIniFile> script = TMemIniFile::Open(iniPath);
  // Relative paths in the file (programs, pictures, icons) mean the
  // program's own folder, wherever the program was started from. A failure
  // leaves the current folder as it was.
  Platform::SetCurrentDir(Paths::ExtractFileDir(programPath));
  LoadScript(std::move(script));
}

void TPelmora::LoadScript(std::unique_ptr<TMemIniFile> script) {
  Settings = std::move(script);
  TLoadBudget::Reset();
  TStringPool::Instance()->LoadFromIni(*Settings,
                                       Settings->ReadString(MainSection, MainKeys[FallbackLanguageKey].Name, ""));
  TInstallerGroupRepository::Instance()->LoadFromIni(*Settings);
  TPelmoraActionRepository::Instance()->LoadFromIni(*Settings);
  NextAction = Settings->ReadString(MainSection, MainKeys[FirstActionKey].Name, ExitActionName);
}

void TPelmora::Run() {
  std::string current = NextAction;
  // Chains may loop back on purpose; only "Exit", an unknown name or an
  // error ends the run.
  while (current != ExitActionName) {
    TPelmoraAction* action = TPelmoraActionRepository::Instance()->FindByName(current);
    if (!action) break;
    try {
      action->Execute(current);
    } catch (...) {
      // Whatever an action did stays done; the run just ends, silently.
      break;
    }
  }
}

int PelmoraProgramBody() {
  Application = new TApplication();
  Screen = new TScreen();
  int exitCode = 0;
  try {
    Application->Initialize();
    TPelmora::Instance()->LoadConfiguration();
  } catch (const std::exception& e) {
    Application->ShowUnhandledException(e);
    exitCode = 1;
  } catch (...) {
    Application->ShowUnhandledException(Exception("Unknown error"));
    exitCode = 1;
  }
  if (exitCode == 0) {
    try {
      TPelmora::Instance()->Run();
    } catch (const std::exception& e) {
      Application->ShowException(e);
    }
  }
  TPelmora::FreeAll();
  delete Screen;
  Screen = nullptr;
  delete Application;
  Application = nullptr;
  return exitCode;
}
