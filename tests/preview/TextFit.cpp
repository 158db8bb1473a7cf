// The menu program with a measuring hook, for tools/preview-all.sh --report:
// it runs the medium's script as Pelmora.exe does and, once the first
// window of the run has shown, measures every text on it with the font
// and the rectangle it is drawn in, writes one line per text and ends
// without answering anything. Built only as a test program: the shipped
// menu program has no measuring mode.
//
// The lines go to the file PELMORA_TEXT_FIT names (default
// PelmoraTextFit.txt in the current folder), UTF-8, tab-separated:
//   KIND  CONTROL  GROUP  TEXT  NEEDED  AVAILABLE  FACE  INK
// KIND says what the text is and along which side it is measured: button,
// radio, label (one line: widths), wrapped (a word-wrapped label: heights),
// closed (the entry as the closed list shows it), open (the dropped-down
// list), title (the window's caption), message (a message box's text:
// heights). CONTROL is the control's design name, GROUP the installer
// group of the panel it is on (empty elsewhere), FACE the face asked for
// and, where the machine drew another font, "ASKED as DRAWN"; INK the width
// of the text's ink drawn on one line (NEEDED is what GDI measures, as the
// program's own layout does).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/PelmoraMain.h"
#include "menus/XPInstallationGroupFram.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/win32/DllSearchPath.h"
#include "platform/win32/Win32Forms.h"
#include "platform/win32/Win32Graphics.h"
#include "platform/win32/WideText.h"

namespace {

FILE* Out = nullptr;
// The ink width of the text Extent measured last (see InkWidth).
int LastInk = 0;

// The menu program keeps its texts in UTF-8 and hands them to Windows'
// wide calls: measure them the same way.
int DrawUtf8(HDC dc, const std::string& text, RECT* rect, UINT flags) {
  const std::vector<wchar_t> wide = Utf8ToWide(text);
  return DrawTextW(dc, wide.data(), static_cast<int>(wide.size()) - 1, rect, flags);
}

// Tabs and line breaks would break the line's fields.
std::string Field(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

void Write(const char* kind, const std::string& control, const std::string& group, const std::string& text,
           int needed, int available, const std::string& face) {
  std::fprintf(Out, "%s\t%s\t%s\t%s\t%d\t%d\t%s\t%d\n", kind, Field(control).c_str(), Field(group).c_str(),
               Field(text).c_str(), needed, available, face.c_str(), LastInk);
}

// How wide the text's ink is when drawn on one line in the font: under
// Wine it can differ from what GDI measures (the report says by how much
// for each face). 0 when it cannot be drawn.
int InkWidth(HDC screen, HFONT font, const std::string& text, UINT flags, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  int left = width, right = -1;
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    DrawUtf8(memory, text, &all, flags);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
          if (x < left) left = x;
          if (x > right) right = x;
        }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  return right >= left ? right - left + 1 : 0;
}

// The text's extent in the font: one line, or wrapped at width. Sets face
// to the face asked for and, where the machine drew another one, "ASKED as
// DRAWN" (GetTextFace tells the name asked for either way; the outline's
// face and full names tell the font), and LastInk to the one-line ink
// width.
SIZE Extent(HFONT font, const std::string& text, UINT flags, int width, std::string& face) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  char name[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, name);
  face = name;
  const UINT size = GetOutlineTextMetricsA(dc, 0, nullptr);
  if (size > 0) {
    std::string buffer(size, '\0');
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(&buffer[0]);
    if (GetOutlineTextMetricsA(dc, size, metrics)) {
      // Wine's own fonts say so in their full names ("Wine Tahoma Regular").
      const std::string full = &buffer[reinterpret_cast<uintptr_t>(metrics->otmpFullName)];
      std::string drawn = &buffer[reinterpret_cast<uintptr_t>(metrics->otmpFaceName)];
      if (full.compare(0, 5, "Wine ") == 0) drawn = "Wine's " + drawn;
      if (drawn != face) face += " as " + drawn;
    }
  }
  RECT rect{0, 0, width, 0};
  DrawUtf8(dc, text, &rect, flags | DT_CALCRECT);
  const UINT oneLine = (flags & ~DT_WORDBREAK) | DT_SINGLELINE;
  RECT line{0, 0, 0, 0};
  DrawUtf8(dc, text, &line, oneLine | DT_CALCRECT);
  LastInk = InkWidth(dc, font, text, oneLine, line.right + 16, line.bottom);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::string GroupOf(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (auto* frame = dynamic_cast<const TXPInstallationGroupFrame*>(c)) return frame->Group ? frame->Group->Name : "";
  return "";
}

// The width a control's parent leaves it: a control reaching past its
// parent's client area is cut off there. A windowed control's own width is
// its window's, as the system placed it.
int VisibleWidth(const TControl& control) {
  int width = control.Width();
  if (auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
    RECT client{};
    if (windowed->HandleAllocated() && GetClientRect(static_cast<HWND>(windowed->Handle()), &client))
      width = client.right;
  }
  // Either side: a label aligned to its parent's right edge that grew
  // past the left one is cut off on the left.
  int left = control.Left(), right = left + width;
  if (const TWinControl* parent = control.Parent()) {
    if (left < 0) left = 0;
    if (right > parent->ClientWidth()) right = parent->ClientWidth();
  }
  return right - left;
}

// Push buttons draw their text inside the border and the focus frame, a
// radio button beside its check circle; both as Windows' button class does
// at 96 pixels per inch.
constexpr int ButtonInset = 3 * 2;
int RadioInset() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }
// A list entry is drawn 2 pixels in from its rectangle's left edge (and
// the closed list's rectangle ends at its arrow button).
constexpr int EntryInset = 2 * 2;

void MeasureControl(const TControl& control) {
  if (!control.Visible()) return;
  const std::string group = GroupOf(&control);
  std::string face;
  // A window draws with the font it was given (WM_SETFONT); a graphic
  // control with its own.
  HFONT font = Win32Graphics::FontHandle(control.Font());
  if (auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
    if (windowed->HandleAllocated()) {
      auto given = reinterpret_cast<HFONT>(SendMessageA(static_cast<HWND>(windowed->Handle()), WM_GETFONT, 0, 0));
      if (given) font = given;
    }
  }
  if (auto* button = dynamic_cast<const TButton*>(&control)) {
    if (button->Caption().empty()) return;
    const SIZE s = Extent(font, button->Caption(), DT_SINGLELINE, 0, face);
    Write("button", control.Name, group, button->Caption(), s.cx, VisibleWidth(control) - ButtonInset, face);
  } else if (auto* radio = dynamic_cast<const TRadioButton*>(&control)) {
    if (radio->Caption().empty()) return;
    const SIZE s = Extent(font, radio->Caption(), DT_SINGLELINE, 0, face);
    Write("radio", control.Name, group, radio->Caption(), s.cx, VisibleWidth(control) - RadioInset(), face);
  } else if (auto* label = dynamic_cast<const TLabel*>(&control)) {
    if (label->Caption().empty()) return;
    if (label->WordWrap()) {
      const SIZE s = Extent(font, label->Caption(), DT_WORDBREAK, control.Width(), face);
      Write("wrapped", control.Name, group, label->Caption(), s.cy, control.Height(), face);
      if (s.cx > control.Width())  // a word longer than the line
        Write("label", control.Name, group, label->Caption(), s.cx, control.Width(), face);
    } else {
      const SIZE s = Extent(font, label->Caption(), DT_SINGLELINE, 0, face);
      Write("label", control.Name, group, label->Caption(), s.cx, VisibleWidth(control), face);
    }
  } else if (auto* combo = dynamic_cast<const TComboBox*>(&control)) {
    HWND window = static_cast<HWND>(combo->Handle());
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(window, &info)) return;
    RECT list{};
    GetClientRect(info.hwndList, &list);
    const int closed = info.rcItem.right - info.rcItem.left - EntryInset;
    const int open = list.right - list.left - EntryInset;
    for (int i = 0; i < combo->Items.Count(); ++i) {
      const std::string& entry = combo->Items.Strings(i);
      const SIZE s = Extent(font, entry, DT_SINGLELINE | DT_NOPREFIX, 0, face);
      Write("closed", control.Name, group, entry, s.cx, closed, face);
      Write("open", control.Name, group, entry, s.cx, open, face);
    }
  }
  if (auto* parent = dynamic_cast<const TWinControl*>(&control))
    for (int i = 0; i < parent->ControlCount(); ++i) MeasureControl(*parent->Controls(i));
}

// The caption bar's text: between the window's left edge and its close
// box, in the caption font.
void MeasureTitle(HWND window, const std::string& title) {
  if (title.empty()) return;
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
  RECT rect{};
  GetWindowRect(window, &rect);
  std::string face;
  const SIZE s = Extent(font, title, DT_SINGLELINE | DT_NOPREFIX, 0, face);
  const int available = rect.right - rect.left - 2 * GetSystemMetrics(SM_CXFIXEDFRAME) - GetSystemMetrics(SM_CXSIZE) - 4;
  Write("title", "", "", title, s.cx, available, face);
  DeleteObject(font);
}

std::string TextOf(HWND window) {
  wchar_t text[4096] = {};
  const int length = GetWindowTextW(window, text, 4096);
  return WideToUtf8(text, static_cast<size_t>(length > 0 ? length : 0));
}

// A message box is the system's dialog: its statics and buttons.
BOOL CALLBACK MeasureBoxChild(HWND child, LPARAM) {
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  const std::string text = TextOf(child);
  if (text.empty() || !IsWindowVisible(child)) return TRUE;
  auto font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  RECT client{};
  GetClientRect(child, &client);
  std::string face;
  if (lstrcmpiA(cls, "Button") == 0) {
    const SIZE s = Extent(font, text, DT_SINGLELINE, 0, face);
    Write("button", "", "", text, s.cx, client.right - ButtonInset, face);
  } else if (lstrcmpiA(cls, "Static") == 0) {
    const SIZE s = Extent(font, text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX, client.right, face);
    Write("message", "", "", text, s.cy, client.bottom, face);
  }
  return TRUE;
}

void Measure(HWND window) {
  char cls[64] = {};
  GetClassNameA(window, cls, sizeof cls);
  MeasureTitle(window, TextOf(window));
  if (std::string(cls) == "#32770") {
    EnumChildWindows(window, MeasureBoxChild, 0);
  } else if (TWinControl* form = Win32Forms::ControlOf(window)) {
    for (int i = 0; i < form->ControlCount(); ++i) MeasureControl(*form->Controls(i));
  }
}

BOOL CALLBACK FindShown(HWND window, LPARAM found) {
  if (!IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Runs in whatever message loop the main thread is in (the form's modal
// loop, a message box's): a thread timer needs no window of its own. The
// layout is complete when the window shows; a few ticks later it has
// painted as well.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  static int seen = 0;
  static bool busy = false;
  if (busy) return;
  HWND window = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&window));
  if (!window || ++seen < 3) return;
  busy = true;
  Measure(window);
  std::fclose(Out);
  ExitProcess(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchPath();
  const char* path = std::getenv("PELMORA_TEXT_FIT");
  Out = std::fopen(path && *path ? path : "PelmoraTextFit.txt", "wb");
  if (!Out) return 3;
  SetTimer(nullptr, 0, 100, Tick);
  const int code = PelmoraProgramBody();
  // The run ended without a window: the file stays empty.
  std::fclose(Out);
  return code;
}
