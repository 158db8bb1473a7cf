// The form layer's containers and the controls the XP-style menu needs, on
// the headless platform: a frame built from its own table and placed on a
// form at run time, aligned controls, drop-down lists, shapes and images
// that take the size of their picture.
#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/FormDesign.h"
#include "platform/Platform.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/Headless.h"
#include "tests/shared/ExpectedXPBitmaps.h"

namespace {

// Builds a small frame from a constexpr table, puts it on a host form and checks placing, list
// updates and painting without a real display. LoadLayout in the frame's constructor creates the
// controls and fills the member pointers; the tests then set a parent, change sizes or captions
// and read the outcome from the controls and from Headless, which stands in for the windows. The
// fixture creates the Application and Screen globals and the host form beforehand and takes them
// down in reverse order.
class TSampleFrame : public TFrame {
 public:
  explicit TSampleFrame(TComponent* owner);
  TImage* Background = nullptr;
  TShape* Border = nullptr;
  TComboBox* ListCbx = nullptr;
  TPanel* LinkPnl = nullptr;
  TLabel* LinkLbl = nullptr;
  int Clicks = 0;
  void LinkClick(TObject*) { ++Clicks; }
};

using F = TSampleFrame;

// The anchors and alignments here carry the numbers the tests expect. At 260x100 instead of
// 200x80, LinkPnl keeps its distance to the right and bottom and moves from 100,60 to 160,80,
// while Border, anchored left and right, widens from 200 to 260. Background's 10x10 gives way to
// alClient, and LinkLbl's width of 0 to the width of its text.
constexpr TControlDesign FrameLayout[] = {
    Control<&F::Background>("Background", 0, 0, 10, 10).Aligned(alClient).Stretch(),
    Control<&F::Border>("Border", 0, 0, 200, 1, akLeft | akTop | akRight).WithPen(0x123456).ClearBrush(),
    Control<&F::ListCbx>("ListCbx", 10, 20, 120, 21),
    Control<&F::LinkPnl>("LinkPnl", 100, 60, 100, 19, akRight | akBottom),
    Control<&F::LinkLbl>("LinkLbl", 0, 0, 0, 19)
        .In("LinkPnl")
        .Aligned(alRight)
        .Transparent()
        .WithCursor(Cursors::HandPoint)
        .OnClick<&F::LinkClick>(),
};

TSampleFrame::TSampleFrame(TComponent* owner) : TFrame(owner) {
  // This has to run in the constructor's body: the nullptr initialisers of the members run after
  // the base constructor, so pointers filled any earlier would be cleared again.
  LoadLayout(*this, Frame("SampleFrame", 200, 80), FrameLayout);
}

// Gives position and size, whereas the painting lines further down give left, top, right and
// bottom.
std::string RectOf(const TControl& c) {
  return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " + std::to_string(c.Width()) + "x" +
         std::to_string(c.Height());
}

class FormsPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Headless::Reset();
    // The program's bitmaps, which the images below load.
    for (const auto& bitmap : ExpectedXPBitmaps::Pictures())
      Headless::AddBitmapResource(bitmap.ResourceName, bitmap.Width, bitmap.Height);
    Application = new TApplication();
    Screen = new TScreen();
    Form = CreateForm<TForm>(nullptr);
    // Inside the fixture the plain name Form means the member, so the design function needs the
    // leading ::. The null table with a count of 0 gives a bare form.
    LoadLayout(*Form, ::Form("Host", 300, 200).Colored(0x00ABCDEF).Unscaled(), static_cast<TControlDesign*>(nullptr),
               0);
  }
  void TearDown() override {
    Form.reset();
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
    Headless::Reset();
  }
  std::unique_ptr<TForm> Form;
};

TEST_F(FormsPanelsTest, AFrameIsBuiltFromItsOwnTableAndGetsItsWindowsOnTheForm) {
  const int windows = Headless::WindowCount();
  std::unique_ptr<TSampleFrame> frame(new TSampleFrame(nullptr));
  EXPECT_FALSE(frame->Visible()) << "hidden until its owner shows it";
  EXPECT_EQ(frame->ListCbx->Owner(), frame.get()) << "the frame owns the controls of its table";
  EXPECT_EQ(frame->LinkLbl->Parent(), frame->LinkPnl);
  EXPECT_EQ(Headless::WindowCount(), windows) << "no window before the frame is on a form";
  EXPECT_EQ(RectOf(*frame->Background), "0,0 200x80") << "aligned to the whole client area";

  frame->SetBounds(44, 30, 200, 80);
  frame->SetParent(Form.get());
  frame->SetVisible(true);
  // Image, shape and label have no window of their own, so five controls and the frame add three
  // windows.
  EXPECT_EQ(Headless::WindowCount(), windows + 3) << "the frame, its list and its panel";
  EXPECT_TRUE(Headless::Window(*frame->ListCbx).Visible);
  EXPECT_EQ(frame->Color(), 0x00ABCDEFu) << "the frame takes its parent's colour";
  EXPECT_EQ(frame->LinkPnl->Color(), 0x00ABCDEFu);

  // Its children follow the frame's size: anchors, and the alignment.
  frame->SetBounds(44, 30, 260, 100);
  EXPECT_EQ(RectOf(*frame->Background), "0,0 260x100");
  EXPECT_EQ(RectOf(*frame->Border), "0,0 260x1");
  EXPECT_EQ(RectOf(*frame->LinkPnl), "160,80 100x19");
  frame.reset();
  EXPECT_EQ(Headless::WindowCount(), windows) << "every window goes with the frame";
}

TEST_F(FormsPanelsTest, ALabelAlignedRightKeepsToTheRightEdgeWithTheWidthOfItsText) {
  TSampleFrame frame(nullptr);
  frame.SetParent(Form.get());
  TLabel& link = *frame.LinkLbl;
  struct Case {
    const char* text;
    const char* bounds;  // 6 pixels a character in the design font
  } cases[] = {{"Exit", "76,0 24x19"}, {"Quitter", "58,0 42x19"}, {"", "94,0 6x19"}};
  for (const Case& c : cases) {
    // The empty caption comes last and leaves the label 6 pixels wide, from 94 to 100; the hook
    // below therefore sets "Exit" again, or the point 90,5 would miss it.
    link.SetCaption(c.text);
    EXPECT_EQ(RectOf(link), c.bounds) << c.text;
  }
  frame.SetVisible(true);
  // The hook runs inside ShowModal, because a click needs a showing form; CloseBox then ends the
  // showing.
  Headless::OnShowModal = [&](TCustomForm& form) {
    link.SetCaption("Exit");
    EXPECT_EQ(frame.LinkPnl->ControlAtPos(TPoint{90, 5}), &link);
    EXPECT_EQ(link.Cursor(), Cursors::HandPoint);
    EXPECT_TRUE(Headless::Click(link));
    Headless::CloseBox(form);
  };
  Form->ShowModal();
  EXPECT_EQ(frame.Clicks, 1);
}

TEST_F(FormsPanelsTest, ADropDownListTellsItsWindowTheWholeListAtTheEndOfAnUpdate) {
  TSampleFrame frame(nullptr);
  frame.SetParent(Form.get());
  TComboBox& box = *frame.ListCbx;
  // The form's windows are made, as once it has shown: the list's window
  // follows each change from now on.
  box.Handle();
  EXPECT_EQ(box.ItemHeight(), 13);
  EXPECT_TRUE(box.TabStop());
  box.Items.BeginUpdate();
  box.Items.Add("one");
  box.Items.Add("-");
  EXPECT_TRUE(Headless::Window(box).Items.empty()) << "nothing told during the update";
  box.Items.EndUpdate();
  EXPECT_EQ(Headless::Window(box).Items, (std::vector<std::string>{"one", "-"}));
  // With two items just 0 and 1 are valid; 2 is one past the end, and it and -5 both give -1.
  struct Case {
    int set, expected;
  } cases[] = {{1, 1}, {0, 0}, {2, -1}, {-5, -1}};
  for (const Case& c : cases) {
    box.SetItemIndex(c.set);
    EXPECT_EQ(box.ItemIndex(), c.expected) << c.set;
    EXPECT_EQ(Headless::Window(box).ItemIndex, c.expected) << c.set;
  }
  // The loop ended with no selection, so an item is selected again to give Clear something to
  // drop.
  box.SetItemIndex(1);
  box.Items.Clear();
  EXPECT_EQ(box.ItemIndex(), -1) << "clearing the list clears the selection";
  EXPECT_TRUE(Headless::Window(box).Items.empty());
}

TEST_F(FormsPanelsTest, ShapesAndImagesPaintAsTheirSettingsSay) {
  TSampleFrame frame(nullptr);
  frame.SetParent(Form.get());
  frame.LinkLbl->SetCaption("Go");
  frame.Background->LoadFromResourceName("XPBACKGROUND");
  auto* icon = new TImage(&frame);
  icon->SetBounds(10, 45, 48, 48);
  icon->SetCenter(true);
  icon->LoadFromResourceName("XPTOP");
  icon->SetParent(&frame);
  auto* line = new TImage(&frame);
  line->SetAutoSize(true);
  line->SetBounds(0, 70, 10, 10);
  line->LoadFromResourceName("GRADIENTLINE");
  line->SetParent(&frame);
  EXPECT_EQ(RectOf(*line), "0,70 595x4") << "an image that sizes itself takes its picture's size";
  // The frame paints its graphic controls in the order they were added; icon's 48x48 at 10,45 ends
  // at 58,93. LinkLbl's "Go" is missing because its parent is the panel, not the frame.
  EXPECT_EQ(Headless::Paint(frame), (std::vector<std::string>{
                                        "fill 0,0,200,80 00ABCDEF",
                                        "draw 0,0,200,80 32x32 stretch",
                                        "rectangle 0,0,200,1 pen 00123456 brush none",
                                        "draw 10,45,58,93 32x32 center",
                                        "draw 0,70,595,74 595x4 top-left",
                                    }));
  // The fill and the background come first, so the shape stays entry 2 of the painting.
  frame.Border->SetClearPen(true);
  frame.Border->SetClearBrush(false);
  frame.Border->SetBrushColor(clSilver);
  EXPECT_EQ(Headless::Paint(frame)[2], "rectangle 0,0,200,1 pen none brush 00C0C0C0");
  try {
    icon->LoadFromResourceName("NOSUCHBITMAP");
    ADD_FAILURE() << "loaded";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOSUCHBITMAP not found");
  }
  EXPECT_EQ(icon->Picture().Size().Width, 32) << "the image keeps what it showed";
}

}  // namespace
