// The dialog keys that both platforms must apply alike: Enter on a focused
// push button inside a frame presses that button, Enter elsewhere the
// default one, and Esc and the key preview reach a form also while the
// program waits in a loop of its own (an installer starting from a menu
// that stays open), not only in the form's modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "tests/contract/ContractFixture.h"

namespace {

// The results of the frame's button and of the key preview.
constexpr int GoResult = 3, PreviewResult = 4;

class TKeysFrame : public TFrame {
 public:
  explicit TKeysFrame(TComponent* owner);
  TComboBox* ListCbx = nullptr;
  TButton* GoBtn = nullptr;
  std::vector<std::string>* Events = nullptr;
  void GoBtnClick(TObject*) {
    Events->push_back("go");
    ParentForm()->SetModalResult(GoResult);
  }
};

using F = TKeysFrame;

// clang-format off
constexpr TControlDesign FrameLayout[] = {
    Control<&F::ListCbx>("ListCbx", 10,  10, 150, 21).Order(0),
    Control<&F::GoBtn>  ("GoBtn",   170, 10, 80,  21).Order(1).OnClick<&F::GoBtnClick>(),
};
// clang-format on

TKeysFrame::TKeysFrame(TComponent* owner) : TFrame(owner) {
  LoadLayout(*this, Frame("KeysFrame", 260, 40), FrameLayout);
}

class TKeysForm : public TForm {
 public:
  explicit TKeysForm(TComponent* owner);
  TButton* WaitBtn = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;
  std::unique_ptr<TKeysFrame> Panel;
  std::vector<std::string> Events;
  // What a click on WaitBtn does, standing for an installer's start.
  std::function<void()> Waiting;

  void WaitBtnClick(TObject*) {
    Waiting();
    Events.push_back("waited");
  }
  void OkBtnClick(TObject*) { Events.push_back("ok"); }
  void CancelBtnClick(TObject*) { Events.push_back("cancel"); }
  void FormKeyDown(TObject*, uint16_t& key) {
    if (key != VkEscape) return;
    Events.push_back("preview Esc");
    SetModalResult(PreviewResult);
    key = 0;
  }
};

using K = TKeysForm;

constexpr TFormDesign KeysDesign = Form("KeysForm", 300, 120).Unscaled().OnKeyDown<&K::FormKeyDown>();

// clang-format off
constexpr TControlDesign KeysLayout[] = {
    Control<&K::WaitBtn>  ("WaitBtn",   10,  85, 85, 25).OnClick<&K::WaitBtnClick>(),
    Control<&K::OkBtn>    ("OkBtn",     110, 85, 85, 25).Default().Closes(ModalResults::Ok).OnClick<&K::OkBtnClick>(),
    Control<&K::CancelBtn>("CancelBtn", 205, 85, 85, 25)
        .Cancel().Closes(ModalResults::Cancel).OnClick<&K::CancelBtnClick>(),
};
// clang-format on

TKeysForm::TKeysForm(TComponent* owner) : TForm(owner) {
  LoadLayout(*this, KeysDesign, KeysLayout);
  SetCaption("Keys form");
  WaitBtn->SetCaption("Wait");
  OkBtn->SetCaption("OK");
  CancelBtn->SetCaption("Cancel");
  Panel.reset(new TKeysFrame(nullptr));
  Panel->Events = &Events;
  Panel->GoBtn->SetCaption("Go");
  Panel->ListCbx->Items.Add("Entry");
  Panel->SetBounds(10, 10, Panel->Width(), Panel->Height());
  Panel->SetParent(this);
  Panel->SetVisible(true);
}

class FormsContractKeys : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
  void TearDown() override { FormsDriver::TearDown(); }
};

TEST_F(FormsContractKeys, EnterEscAndThePreviewApplyInTheModalLoopAndWhileTheProgramWaits) {
  using FormsDriver::PressKey;
  using FormsDriver::TStep;
  struct Case {
    const char* what;
    bool preview;
    std::function<std::vector<TStep>(TKeysForm&)> steps;
    int result;
    std::vector<std::string> events;
  } cases[] = {
      {"Enter on the frame's focused button presses it, not the default button",
       false,
       [](TKeysForm& f) {
         return std::vector<TStep>{[&] { f.Panel->GoBtn->SetFocus(); }, [&] { PressKey(f, VkReturn); }};
       },
       GoResult,
       {"go"}},
      {"Enter with the frame's list focused presses the default button",
       false,
       [](TKeysForm& f) {
         return std::vector<TStep>{[&] { f.Panel->ListCbx->SetFocus(); }, [&] { PressKey(f, VkReturn); }};
       },
       ModalResults::Ok,
       {"ok"}},
      {"Esc while the program waits presses the cancel button during the wait",
       false,
       [](TKeysForm& f) {
         f.Waiting = [&] { FormsDriver::PressKeyWhileWaiting(f, VkEscape); };
         return std::vector<TStep>{[&] { FormsDriver::Click(*f.WaitBtn); }};
       },
       ModalResults::Cancel,
       {"cancel", "waited"}},
      {"Esc while the program waits goes to the key preview first",
       true,
       [](TKeysForm& f) {
         f.Waiting = [&] { FormsDriver::PressKeyWhileWaiting(f, VkEscape); };
         return std::vector<TStep>{[&] { FormsDriver::Click(*f.WaitBtn); }};
       },
       PreviewResult,
       {"preview Esc", "waited"}},
  };
  for (const Case& c : cases) {
    auto form = CreateForm<TKeysForm>(nullptr);
    form->KeyPreview = c.preview;
    EXPECT_EQ(FormsDriver::ShowModal(*form, c.steps(*form)), c.result) << c.what;
    EXPECT_EQ(form->Events, c.events) << c.what;
  }
}

}  // namespace
