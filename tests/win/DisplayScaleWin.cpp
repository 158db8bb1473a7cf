// A form moved to a screen of another resolution, as Windows tells a
// per-monitor aware program with WM_DPICHANGED (Wine has one resolution
// for all its screens and never sends it, so the test sends it as the
// system would): every window takes its scaled place and its font at the
// new scale, and the form takes the rectangle suggested.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/FormDesign.h"
#include "platform/Platform.h"
#include "tests/contract/FormsContractDriver.h"

namespace {

class TScaleForm : public TForm {
 public:
  explicit TScaleForm(TComponent* owner);

  TPanel* Box = nullptr;
  TComboBox* ListCbx = nullptr;
  TButton* OkBtn = nullptr;
};

using S = TScaleForm;

// clang-format off
constexpr TControlDesign ScaleLayout[] = {
    //                  name       left top width height
    Control<&S::Box>    ("Box",    10,  10, 201,  61),
    Control<&S::ListCbx>("ListCbx", 7,  5,  150,  21).In("Box"),
    Control<&S::OkBtn>  ("OkBtn",   7,  31, 75,   23).In("Box"),
};
// clang-format on

TScaleForm::TScaleForm(TComponent* owner) : TForm(owner) {
  TFormDesign design = Form("ScaleForm", 221, 101);
  design.Scaled = false;
  LoadLayout(*this, design, ScaleLayout);
  OkBtn->SetCaption("OK");
  ListCbx->Items.Add("First entry");
}

HWND WindowOf(const TWinControl& control) { return static_cast<HWND>(control.Handle()); }

RECT RectInForm(const TWinControl& control, HWND form) {
  RECT r;
  GetWindowRect(WindowOf(control), &r);
  MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int FontHeight(const TWinControl& control) {
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(WindowOf(control), WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

class DisplayScaleWin : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
};

TEST_F(DisplayScaleWin, AMoveToAnotherResolutionLaysTheFormOutAgainAtIt) {
  auto form = CreateForm<TScaleForm>(nullptr);
  HWND window = WindowOf(*form);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(form->Scale().PixelsPerInch, Platform::DisplayPixelsPerInch()) << "the scale taken with the windows";
  const struct {
    int dpi;
    const char* box;  // in the form's client area
    const char* ok;   // likewise, through the panel
    int fontHeight;
  } cases[] = {
      {192, "20,20 402x122", "34,82 150x46", -21},
      {144, "15,15 302x92", "26,62 112x34", -16},
      {120, "13,13 251x76", "22,52 94x29", -13},
      {96, "10,10 201x61", "17,41 75x23", -11},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.dpi) + " dpi";
    RECT suggested = {40, 30, 40 + c.dpi * 3, 30 + c.dpi * 2};
    SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form->Scale().PixelsPerInch, c.dpi) << what;
    EXPECT_EQ(form->Box->BoundsRect(), Bounds(10, 10, 201, 61)) << what << ": the layout keeps its units";
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(Describe(outer), Describe(suggested)) << what << ": the form takes the suggested rectangle";
    EXPECT_EQ(Describe(RectInForm(*form->Box, window)), c.box) << what;
    EXPECT_EQ(Describe(RectInForm(*form->OkBtn, window)), c.ok) << what;
    EXPECT_EQ(FontHeight(*form->OkBtn), c.fontHeight) << what;
    EXPECT_EQ(FontHeight(*form->ListCbx), c.fontHeight) << what;
  }
}

}  // namespace
