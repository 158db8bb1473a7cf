// Both installation menus as a screen reader finds them: from this second
// process, through the system's accessibility library (oleacc), each
// window's accessible object (AccessibleObjectFromWindow) with its name,
// role and description, and the dialog's children as the library lists
// them (AccessibleChildren).
//
// Under Wine the library answers across processes and reaches every child
// window, names a window by its text without '&', gives every standard
// window the role "client" and names a combo box by its selected entry
// (Windows names it by the label before it, and gives buttons, lists and
// radio buttons their own roles). So what is checked here is what the
// menus add: names, descriptions and the link's role and action, which
// come from the menu's own accessible objects.
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"

namespace {

using namespace ActionsE2E;
using MenuSteps::ExpectEndsWithZero;

const char ClassicTitle[] = "E2E Reader Menu";
const char XPTitle[] = "E2E Reader XP Menu";
const IID AccessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string MenuIni(bool xp) {
  return std::string(
             "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n"
             "[PelmoraAction_Menu]\nName=Menu\nTitle=T\nCaption=C\nHeaderCaption=H\n"
             "InstallButtonCaption=I\nExitButtonCaption=X\nGroupCount=2\nGroup0=A\nGroup1=B\nType=") +
         (xp ? "InstallDialogXP" : "InstallDialog") +
         "\n[InstallerGroupsList]\nG1=A\nG2=B\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nCount=2\nActionAfter=Exit\n"
         "Installer0_Caption=CapX\nInstaller0_ExePath=PathX\nInstaller1_Caption=CapY\nInstaller1_ExePath=PathY\n"
         "[InstallerGroup_B]\nName=B\nTitle=TB\nCount=1\nActionAfter=Exit\n"
         "Installer0_Caption=CapZ\nInstaller0_ExePath=PathZ\n"
         "[Strings_All]\nT=" +
         (xp ? XPTitle : ClassicTitle) +
         "\nH=Welcome\nC=Choose a product:\nI=&Install\nX=E&xit\nTA=Products\nTB=Documents\n"
         "CapX=Product X\nCapY=Product Y\nCapZ=Product Z\nPathX=x.exe\nPathY=y.exe\nPathZ=z.exe\n";
}

// The accessibility library's calls, as a screen reader makes them.
struct TReader {
  HRESULT(WINAPI* ObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
  HRESULT(WINAPI* Children)(IAccessible*, LONG, LONG, VARIANT*, LONG*) = nullptr;
  void(WINAPI* FreeText)(BSTR) = nullptr;
  HRESULT(WINAPI* ClearVariant)(VARIANT*) = nullptr;
  TReader() {
    HMODULE ole = LoadLibraryA("ole32.dll");
    auto coInitialize =
        reinterpret_cast<HRESULT(WINAPI*)(LPVOID)>(reinterpret_cast<void*>(GetProcAddress(ole, "CoInitialize")));
    if (coInitialize) coInitialize(nullptr);
    HMODULE oleacc = LoadLibraryA("oleacc.dll");
    HMODULE oleaut = LoadLibraryA("oleaut32.dll");
    Find(oleacc, "AccessibleObjectFromWindow", ObjectFromWindow);
    Find(oleacc, "AccessibleChildren", Children);
    Find(oleaut, "SysFreeString", FreeText);
    Find(oleaut, "VariantClear", ClearVariant);
  }
  template <class F>
  static void Find(HMODULE library, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }
  bool Ready() const { return ObjectFromWindow && Children && FreeText && ClearVariant; }

  std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible& object) const {
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::wstring result;
    if (SUCCEEDED((object.*get)(self, &text)) && text) result = text;
    FreeText(text);
    return result;
  }
  long Role(IAccessible& object) const {
    VARIANT self = {}, role = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    if (FAILED(object.get_accRole(self, &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
  }
};

// A window as the reader tells it: "name", and " (link)" for a link, and
// " / description" when it has one.
std::wstring Told(const TReader& reader, HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(reader.ObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), AccessibleId,
                                     reinterpret_cast<void**>(&object))) ||
      !object)
    return L"<no object>";
  std::wstring told = reader.Text(&IAccessible::get_accName, *object);
  if (reader.Role(*object) == ROLE_SYSTEM_LINK) told += L" (link)";
  const std::wstring description = reader.Text(&IAccessible::get_accDescription, *object);
  if (!description.empty()) told += L" / " + description;
  object->Release();
  return told;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// Every visible window of the dialog, the dialog first, in the system's
// order, as the reader tells them.
std::vector<std::wstring> ToldWindows(const TReader& reader, HWND dialog) {
  std::vector<HWND> windows{dialog};
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&windows));
  std::vector<std::wstring> told;
  for (HWND window : windows) told.push_back(Told(reader, window));
  return told;
}

// How many children the dialog's object lists.
long ChildCount(const TReader& reader, HWND dialog) {
  IAccessible* object = nullptr;
  if (FAILED(reader.ObjectFromWindow(dialog, static_cast<DWORD>(OBJID_CLIENT), AccessibleId,
                                     reinterpret_cast<void**>(&object))))
    return -1;
  VARIANT children[32] = {};
  LONG got = 0;
  const HRESULT result = reader.Children(object, 0, 32, children, &got);
  for (LONG i = 0; i < got; ++i) reader.ClearVariant(&children[i]);
  object->Release();
  return SUCCEEDED(result) ? got : -1;
}

struct ReaderMedium : Medium {
  explicit ReaderMedium(bool xp) : Medium(xp ? "reader xp" : "reader classic") {
    for (const char* program : {"x.exe", "y.exe", "z.exe"}) AddRecorder(program);
    WriteFile("Pelmora.ini", MenuIni(xp));
  }
};

TEST(ScreenReaderE2E, EveryWindowOfBothMenusIsToldByWhatItIsToTheUser) {
  const TReader reader;
  ASSERT_TRUE(reader.Ready()) << "the accessibility library";
  const std::wstring dash = L" \x2013 ";
  struct Case {
    bool xp;
    std::vector<std::wstring> told;
  } cases[] = {
      // The title, with the caption line, which has no window, as its
      // description; the rows and buttons by their texts.
      {false,
       {std::wstring(L"E2E Reader Menu / Choose a product:"), L"Install", L"Exit", L"Product X", L"Product Y",
        L"Product Z"}},
      // The header and caption as the description; each panel, its list
      // and its button by its group; the exit link as a link.
      {true,
       {std::wstring(L"E2E Reader XP Menu / Welcome\nChoose a product:"), L"Exit (link)", L"Products", L"Products",
        L"Install" + dash + L"Products", L"Documents", L"Documents", L"Install" + dash + L"Documents"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp ? "the XP-style menu" : "the classic menu");
    ReaderMedium medium(c.xp);
    Rig::Process program(medium.Exe, medium.Dir());
    HWND dialog = Rig::WaitForWindow(program.Pid(), nullptr, c.xp ? XPTitle : ClassicTitle);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::wstring> told = ToldWindows(reader, dialog);
    std::vector<std::wstring> expected = c.told;
    EXPECT_EQ(told, expected);
    long ownWindows = 0;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ownWindows += IsWindowVisible(w) != 0;
    EXPECT_EQ(ChildCount(reader, dialog), ownWindows) << "the dialog's object lists its own windows";
    Rig::PressKey(dialog, VK_ESCAPE);
    ExpectEndsWithZero(program);
  }
}

TEST(ScreenReaderE2E, TheExitLinksDefaultActionLeavesTheMenu) {
  const TReader reader;
  ASSERT_TRUE(reader.Ready());
  ReaderMedium medium(true);
  Rig::Process program(medium.Exe, medium.Dir());
  HWND dialog = Rig::WaitForWindow(program.Pid(), nullptr, XPTitle);
  ASSERT_NE(dialog, nullptr);
  std::vector<HWND> windows;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&windows));
  IAccessible* link = nullptr;
  for (HWND window : windows) {
    if (Told(reader, window) != L"Exit (link)") continue;
    reader.ObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), AccessibleId, reinterpret_cast<void**>(&link));
  }
  ASSERT_NE(link, nullptr) << "the exit link is found";
  VARIANT self = {};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  EXPECT_EQ(reader.Text(&IAccessible::get_accDefaultAction, *link), L"Click");
  EXPECT_EQ(link->accDoDefaultAction(self), S_OK);
  link->Release();
  ExpectEndsWithZero(program);
  EXPECT_TRUE(medium.Runs("x.exe").empty()) << "leaving runs nothing";
}

}  // namespace
