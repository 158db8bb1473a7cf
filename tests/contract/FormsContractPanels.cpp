// Containers and drop-down lists that both platforms must show alike: a
// frame placed on a form at run time, a panel whose right-aligned label
// takes clicks, a drop-down list's entries and selection, and key preview
// whichever control has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "tests/contract/ContractFixture.h"

namespace {

// Puts a frame with a list and a button onto a host form at run time, then checks the windows the
// platform reports and the way clicks and Esc reach the handlers. The handlers of frame and form
// append to one event list that the form owns and the frame reaches through a pointer. The first
// test reads window state without a modal loop; the second runs its steps inside one and compares
// the events and the modal result.
class TListFrame : public TFrame {
 public:
  explicit TListFrame(TComponent* owner);
  TComboBox* ListCbx = nullptr;
  TButton* GoBtn = nullptr;
  // Borrowed from the host form, which sets it right after creating the frame; GoBtnClick uses it
  // unchecked, so it must be set before any click.
  std::vector<std::string>* Events = nullptr;
  void GoBtnClick(TObject*) { Events->push_back("go " + std::to_string(ListCbx->ItemIndex())); }
};

using L = TListFrame;

// clang-format off
constexpr TControlDesign ListLayout[] = {
    Control<&L::ListCbx>("ListCbx", 75,  44, 174, 21).Order(0),
    Control<&L::GoBtn>  ("GoBtn",   259, 44, 112, 21).Order(1).OnClick<&L::GoBtnClick>(),
};
// clang-format on

TListFrame::TListFrame(TComponent* owner) : TFrame(owner) {
  LoadLayout(*this, Frame("ListFrame", 483, 82), ListLayout);
}

class THostForm : public TForm {
 public:
  explicit THostForm(TComponent* owner);
  TPanel* LinkPnl = nullptr;
  TLabel* LinkLbl = nullptr;
  // The frame is created without an owner, so this pointer deletes it, before the TForm base that
  // it is parented to goes.
  std::unique_ptr<TListFrame> Panel;
  std::vector<std::string> Events;
  void LinkLblClick(TObject*) {
    Events.push_back("link");
    SetModalResult(ModalResults::Cancel);
  }
  void FormKeyDown(TObject*, uint16_t& key) {
    if (key == VkEscape) {
      Events.push_back("preview Esc");
      SetModalResult(ModalResults::Cancel);
    }
  }
};

using H = THostForm;

constexpr TFormDesign HostDesign = Form("HostForm", 571, 187).Unscaled().PreviewKeys().OnKeyDown<&H::FormKeyDown>();

// clang-format off
constexpr TControlDesign HostLayout[] = {
    Control<&H::LinkPnl>("LinkPnl", 451, 159, 109, 19, akRight | akBottom),
    Control<&H::LinkLbl>("LinkLbl", 0,   0,   0,   19)
        .In("LinkPnl").Aligned(alRight).WithCursor(Cursors::HandPoint).OnClick<&H::LinkLblClick>(),
};
// clang-format on

THostForm::THostForm(TComponent* owner) : TForm(owner) {
  LoadLayout(*this, HostDesign, HostLayout);
  SetCaption("Host form");
  LinkLbl->SetCaption("Leave");
  Panel.reset(new TListFrame(nullptr));
  Panel->Events = &Events;
  for (const char* entry : {"First", "-", "Third"}) Panel->ListCbx->Items.Add(entry);
  // Growing the form after its layout is loaded moves the bottom-anchored LinkPnl from 159 to 244.
  // That makes room for the frame, which spans 142 to 224 and would not fit in the designed height
  // of 187.
  SetHeight(Height() + 85);
  Panel->SetBounds(44, 142, Panel->Width(), Panel->Height());
  Panel->SetParent(this);
  Panel->SetVisible(true);
}

class FormsContractPanels : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
  void TearDown() override { FormsDriver::TearDown(); }
};

TEST_F(FormsContractPanels, AFramePlacedAtRunTimeShowsItsControlsAndItsList) {
  auto form = CreateForm<THostForm>(nullptr);
  using FormsDriver::Window;
  TListFrame& panel = *form->Panel;
  EXPECT_EQ(Window(*form).Client.Height, 187 + 85);
  EXPECT_EQ(Window(panel).Bounds, (TRect{44, 142, 44 + 483, 142 + 82}));
  EXPECT_TRUE(Window(panel).Visible);
  EXPECT_EQ(Window(*panel.GoBtn).Bounds, (TRect{259, 44, 259 + 112, 44 + 21})) << "in the frame's client area";
  // The layout's height of 21 is not compared, because a Win32 drop-down list derives its closed
  // height from its font.
  const TRect list = Window(*panel.ListCbx).Bounds;
  EXPECT_EQ(list.Left, 75);
  EXPECT_EQ(list.Top, 44);
  EXPECT_EQ(list.Width(), 174);
  EXPECT_EQ(Window(*form->LinkPnl).Bounds, (TRect{451, 159 + 85, 451 + 109, 159 + 85 + 19})) << "anchored bottom";
  EXPECT_EQ(Window(*panel.ListCbx).Items, (std::vector<std::string>{"First", "-", "Third"}));
  EXPECT_EQ(Window(*panel.ListCbx).ItemIndex, -1);
  panel.ListCbx->SetItemIndex(2);
  EXPECT_EQ(Window(*panel.ListCbx).ItemIndex, 2);
  // Entry 2 is still selected here, so clearing must drop the selection along with the entries.
  panel.ListCbx->Items.Clear();
  EXPECT_TRUE(Window(*panel.ListCbx).Items.empty());
  EXPECT_EQ(Window(*panel.ListCbx).ItemIndex, -1);
}

TEST_F(FormsContractPanels, TheUsersPickAClickOnALabelInAPanelAndEscThroughKeyPreview) {
  using FormsDriver::Click;
  struct Case {
    const char* what;
    std::function<std::vector<FormsDriver::TStep>(THostForm&)> steps;
    std::vector<std::string> events;
  } cases[] = {
      {"a pick in the list, then the frame's button, then the label in the panel",
       [](THostForm& f) {
         // Starting from entry 0 makes the pick visible: GoBtnClick records "go 2" only if
         // SelectItem changed the index, and would record "go 0" otherwise. The label click comes
         // last because it ends the form.
         return std::vector<FormsDriver::TStep>{[&] { f.Panel->ListCbx->SetItemIndex(0); },
                                                [&] { FormsDriver::SelectItem(*f.Panel->ListCbx, 2); },
                                                [&] { Click(*f.Panel->GoBtn); }, [&] { Click(*f.LinkLbl); }};
       },
       {"go 2", "link"}},
      {"Esc with the list focused goes to the form first",
       [](THostForm& f) {
         return std::vector<FormsDriver::TStep>{[&] {
           // Checked inside the step, when the form is up; without the focus on the list, Esc
           // would not show that the preview comes before the focused control.
           EXPECT_TRUE(FormsDriver::Window(*f.Panel->ListCbx).Focused) << "the first tab stop has the focus";
           FormsDriver::PressKey(f, VkEscape);
         }};
       },
       {"preview Esc"}},
  };
  for (const Case& c : cases) {
    auto form = CreateForm<THostForm>(nullptr);
    // Both cases end with Cancel, so the event list is what tells the label click from the
    // previewed Esc.
    EXPECT_EQ(FormsDriver::ShowModal(*form, c.steps(*form)), ModalResults::Cancel) << c.what;
    EXPECT_EQ(form->Events, c.events) << c.what;
  }
}

}  // namespace
