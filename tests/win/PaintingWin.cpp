// The painting of Win32 forms: a part of a window painted alone looks as
// it does in a whole paint (the off-screen bitmap covers only that part),
// and a control whose painting fails is reported once, after the paint,
// with the window's painting ended all the same.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/FormDesign.h"
#include "platform/Platform.h"
#include "tests/contract/FormsContractDriver.h"

namespace {

HWND WindowOf(const TWinControl& control) { return static_cast<HWND>(control.Handle()); }

// The form's pixels in client coordinates, as painted now.
std::vector<COLORREF> Capture(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(window);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

// The pixels of a rectangle of the form's client area, as painted now.
std::vector<COLORREF> Capture(HWND window, const RECT& area) {
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(window);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

// A control whose painting fails, counting the attempts.
class TFailingControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int Paints = 0;
  void Paint(TCanvas&) override {
    ++Paints;
    throw EOSError("The test's control cannot be painted");
  }
};

// A shape of one colour on the form.
void AddShape(TForm& form, int left, int top, TColor colour) {
  auto* shape = new TShape(&form);
  shape->SetBounds(left, top, 50, 30);
  shape->SetBrushColor(colour);
  shape->SetParent(&form);
}

// Keeps the first visible message box in *param. A named CALLBACK function,
// not a lambda: on i686 a WNDENUMPROC is stdcall, which no lambda converts to.
BOOL CALLBACK FindVisibleBox(HWND window, LPARAM param) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

// The visible message box of this thread; with answer, pressed OK. Its
// text, or "" when none shows.
std::string MessageBoxText(bool answer) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return "";
  char text[256] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  if (answer) PostMessageA(box, WM_COMMAND, IDOK, 0);
  return text;
}

class PaintingWin : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
  void TearDown() override { FormsDriver::TearDown(); }
};

TEST_F(PaintingWin, APartPaintedAloneLooksAsInAWholePaint) {
  auto form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 260, 180);
  AddShape(*form, 30, 20, 0x0000FF);  // red (0x00BBGGRR)
  AddShape(*form, 90, 60, 0xFF0000);  // blue
  std::vector<COLORREF> whole, part;
  RECT client = {};
  // Away from the client's corner, across both shapes' edges.
  const RECT area = {45, 25, 120, 75};
  FormsDriver::ShowModal(*form, {[&] {
    HWND window = WindowOf(*form);
    GetClientRect(window, &client);
    UpdateWindow(window);
    whole = Capture(window);
    HDC dc = GetDC(window);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    ValidateRect(window, nullptr);
    InvalidateRect(window, &area, FALSE);
    UpdateWindow(window);
    part = Capture(window);
    FormsDriver::CloseBox(*form);
  }});
  ASSERT_EQ(whole.size(), part.size());
  ASSERT_GE(client.right, area.right);
  int differing = 0, red = 0, blue = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const size_t at = static_cast<size_t>(y * client.right + x);
      differing += whole[at] != part[at];
      red += part[at] == RGB(255, 0, 0);
      blue += part[at] == RGB(0, 0, 255);
    }
  EXPECT_EQ(differing, 0) << "pixels of the part that differ from the whole paint";
  EXPECT_GT(red, 0) << "the red shape shows in the part";
  EXPECT_GT(blue, 0) << "the blue shape shows in the part";
  // Outside the part nothing was painted again.
  EXPECT_EQ(part[static_cast<size_t>(10 * client.right + 10)], RGB(0, 0, 0));
}

// A window far larger than one bitmap of its whole client could be (30000
// pixels square: 3.6 GB at 32 bits per pixel) is painted all the same, a
// part at a time.
TEST_F(PaintingWin, AWindowTooLargeForOneBitmapIsPainted) {
  auto form = CreateForm<TForm>(nullptr);
  form->SetBounds(0, 0, 30000, 30000);
  AddShape(*form, 30, 20, 0x0000FF);  // red
  RECT client = {};
  const RECT area = {20, 10, 100, 60};
  std::vector<COLORREF> part;
  FormsDriver::ShowModal(*form, {[&] {
    HWND window = WindowOf(*form);
    GetClientRect(window, &client);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    ValidateRect(window, nullptr);
    InvalidateRect(window, &area, FALSE);
    UpdateWindow(window);
    part = Capture(window, area);
    FormsDriver::CloseBox(*form);
  }});
  ASSERT_GT(client.right, 20000) << "the window has about the size asked for";
  ASSERT_GT(client.bottom, 20000) << "the window has about the size asked for";
  int red = 0;
  for (COLORREF pixel : part) red += pixel == RGB(255, 0, 0);
  EXPECT_EQ(red, 48 * 28) << "the red shape's pixels painted, inside its pen";
}

TEST_F(PaintingWin, AFailingPaintIsReportedOnceAfterThePaint) {
  auto form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 260, 180);
  auto* failing = new TFailingControl(form.get());
  failing->SetBounds(20, 20, 40, 40);
  failing->SetParent(form.get());
  std::string first, second;
  int paints = 0;
  BOOL pending = TRUE;
  // The first paint fails before the first step; its report comes after
  // it, in a box whose own loop runs the steps.
  const int result =
      FormsDriver::ShowModal(*form, {[&] { first = MessageBoxText(true); },
                                     [&] {
                                       HWND window = WindowOf(*form);
                                       for (int i = 0; i < 3; ++i) {
                                         InvalidateRect(window, nullptr, FALSE);
                                         UpdateWindow(window);
                                       }
                                       // Each failed paint was ended all the same.
                                       pending = GetUpdateRect(window, nullptr, FALSE);
                                       paints = failing->Paints;
                                     },
                                     [&] { second = MessageBoxText(true); }, [&] { FormsDriver::CloseBox(*form); }});
  EXPECT_EQ(first, "The test's control cannot be painted.");
  EXPECT_EQ(second, "") << "the same failure at every repaint is reported once";
  EXPECT_GE(paints, 4) << "the window is painted again after a failure";
  EXPECT_FALSE(pending) << "the failed paints left the window to be painted";
  EXPECT_EQ(result, ModalResults::Cancel) << "the form stayed open until closed";
}

}  // namespace
