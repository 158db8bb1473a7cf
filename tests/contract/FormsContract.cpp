// Behaviour of the form layer that both platforms must show alike: one
// source, compiled into the native tests (headless windows) and the Windows
// tests (real windows under Wine). What the platform shows is read back
// from its windows, not from the portable objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "tests/contract/ContractFixture.h"

namespace {

// Builds a small form from a constant table of controls, drives it through FormsDriver as a user
// would, and checks window state, modal results and the order of events. The constructor loads the
// table, which creates the controls and connects their clicks, and then sets the captions. The
// form's own handlers append a word to Events, so a test can compare the whole course of a showing
// at once. ShowModal takes a list of steps, runs them while the form is open and returns its modal
// result. The last two tests replace the click of OK with one that shows a second form, to check
// nesting.
class TContractForm : public TForm {
 public:
  explicit TContractForm(TComponent* owner);

  // The control pointers are null until LoadLayout fills them in through the member pointers named
  // in ContractLayout.
  TImage* Picture = nullptr;
  TLabel* TitleLbl = nullptr;
  TRadioButton* FirstRb = nullptr;
  TRadioButton* SecondRb = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;
  std::vector<std::string> Events;

  void FormShow(TObject*) { Events.push_back("show"); }
  void OkBtnClick(TObject*) { Events.push_back("ok"); }
  void CancelBtnClick(TObject*) { Events.push_back("cancel"); }
  // The cast is unchecked, so this may be connected to controls alone. The name tells the two
  // buttons apart, as in "radio SecondRb".
  void RadioClick(TObject* sender) { Events.push_back("radio " + static_cast<TControl*>(sender)->Name); }
  void PictureClick(TObject*) { Events.push_back("picture"); }
};

using C = TContractForm;

// The size is that of the client area; the frame comes on top. The focus on OkBtn is what the row
// with Enter relies on.
constexpr TFormDesign ContractDesign = Form("ContractForm", 320, 130).Focus("OkBtn").OnShow<&C::FormShow>();

// clang-format off
constexpr TControlDesign ContractLayout[] = {
    //                    name         left top  width height anchors
    Control<&C::Picture> ("Picture",   10,  10,  32,   32).OnClick<&C::PictureClick>(),
    Control<&C::TitleLbl>("TitleLbl",  50,  10,  0,    13,    akLeft | akTop | akRight),
    Control<&C::FirstRb> ("FirstRb",   50,  30,  150,  17).OnClick<&C::RadioClick>(),
    Control<&C::SecondRb>("SecondRb",  50,  50,  150,  17).OnClick<&C::RadioClick>(),
    Control<&C::OkBtn>   ("OkBtn",     130, 95,  85,   25,    akRight | akBottom)
        .Default().Closes(ModalResults::Ok).OnClick<&C::OkBtnClick>(),
    Control<&C::CancelBtn>("CancelBtn", 225, 95,  85,   25,    akRight | akBottom)
        .Cancel().Closes(ModalResults::Cancel).OnClick<&C::CancelBtnClick>(),
};
// clang-format on

TContractForm::TContractForm(TComponent* owner) : TForm(owner) {
  // Unscaled, so that the numbers below hold on any screen.
  TFormDesign design = ContractDesign;
  design.Scaled = false;
  // Has to come before the captions, which go through the pointers it sets.
  LoadLayout(*this, design, ContractLayout);
  SetCaption("Contract form");
  TitleLbl->SetCaption("A &title");
  // The '&' marks the access key and stays part of the window's text, so the test reads back
  // "&First".
  FirstRb->SetCaption("&First");
  SecondRb->SetCaption("&Second");
  OkBtn->SetCaption("OK");
  CancelBtn->SetCaption("Cancel");
}

// Puts position and size into one text, such as "130,95 85x25", so that a failed comparison shows
// all four numbers together.
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

// Application and Screen exist from SetUp to TearDown. The forms are locals of the test bodies, so
// they are destroyed before TearDown deletes both.
class FormsContract : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
  void TearDown() override { FormsDriver::TearDown(); }
};

TEST_F(FormsContract, TheWindowsShowWhatTheControlsSayAndFollowTheAnchors) {
  auto form = CreateForm<TContractForm>(nullptr);
  using FormsDriver::Window;
  EXPECT_EQ(Window(*form).Client.Width, 320);
  EXPECT_EQ(Window(*form).Client.Height, 130);
  EXPECT_EQ(Window(*form).Bounds.Width(), form->Width()) << "the outer size is the client size plus the frame";
  EXPECT_EQ(Window(*form).Bounds.Height(), form->Height());
  EXPECT_EQ(Window(*form).Text, "Contract form");
  EXPECT_FALSE(Window(*form).Visible) << "hidden until shown";
  // A control's bounds are relative to the client area of its parent, so the numbers of the layout
  // table come back unchanged.
  EXPECT_EQ(RectText(Window(*form->OkBtn).Bounds), "130,95 85x25");
  EXPECT_EQ(Window(*form->FirstRb).Text, "&First");
  // The control reports its own visibility, which is true although the form is still hidden.
  EXPECT_TRUE(Window(*form->OkBtn).Visible);
  EXPECT_TRUE(Window(*form->OkBtn).Enabled);

  // The client area grows by 40 and 20, from 320x130. Controls anchored right and bottom move by
  // that much and keep their size: OK goes from 130,95 to 170,115 and Cancel from 225,95 to
  // 265,115.
  form->SetClientSize(360, 150);
  EXPECT_EQ(Window(*form).Client.Width, 360);
  EXPECT_EQ(Window(*form).Client.Height, 150);
  EXPECT_EQ(RectText(Window(*form->OkBtn).Bounds), "170,115 85x25") << "anchored right and bottom";
  EXPECT_EQ(RectText(Window(*form->CancelBtn).Bounds), "265,115 85x25");
  EXPECT_EQ(RectText(Window(*form->FirstRb).Bounds), "50,30 150x17") << "anchored left and top";

  form->OkBtn->SetEnabled(false);
  form->CancelBtn->SetVisible(false);
  form->SecondRb->SetCaption("Changed");
  form->SecondRb->SetChecked(true);
  EXPECT_FALSE(Window(*form->OkBtn).Enabled);
  EXPECT_FALSE(Window(*form->CancelBtn).Visible);
  EXPECT_EQ(Window(*form->SecondRb).Text, "Changed");
  EXPECT_TRUE(Window(*form->SecondRb).Checked);
  EXPECT_FALSE(Window(*form->FirstRb).Checked);
}

TEST_F(FormsContract, TheUsersWaysOutOfAModalFormGiveTheirResults) {
  using FormsDriver::Click;
  using FormsDriver::CloseBox;
  using FormsDriver::PressKey;
  struct Case {
    const char* what;
    // A function rather than a ready list, since the steps need a form and each row gets its own
    // inside the loop. They refer to that form, which outlives the showing.
    std::function<std::vector<FormsDriver::TStep>(TContractForm&)> steps;
    int result;
    std::vector<std::string> events;
  } cases[] = {
      {"a click on OK",
       [](TContractForm& f) { return std::vector<FormsDriver::TStep>{[&] { Click(*f.OkBtn); }}; },
       ModalResults::Ok,
       {"show", "ok"}},
      {"Enter with the focus on OK presses it",
       [](TContractForm& f) { return std::vector<FormsDriver::TStep>{[&] { PressKey(f, VkReturn); }}; },
       ModalResults::Ok,
       {"show", "ok"}},
      {"Esc presses Cancel",
       [](TContractForm& f) { return std::vector<FormsDriver::TStep>{[&] { PressKey(f, VkEscape); }}; },
       ModalResults::Cancel,
       {"show", "cancel"}},
      {"the close box gives Cancel without a click",
       [](TContractForm& f) { return std::vector<FormsDriver::TStep>{[&] { CloseBox(f); }}; },
       ModalResults::Cancel,
       {"show"}},
      {"a radio button, a picture, then OK",
       [](TContractForm& f) {
         // Two clicks on the same radio button leave one "radio SecondRb" in the expected events:
         // a click on a button that is already checked raises nothing.
         return std::vector<FormsDriver::TStep>{[&] { Click(*f.SecondRb); }, [&] { Click(*f.SecondRb); },
                                                [&] { Click(*f.Picture); },
                                                [&] {
                                                  // Read inside a step, while the form is still open,
                                                  // and ahead of the click that closes it.
                                                  EXPECT_TRUE(FormsDriver::Window(*f.SecondRb).Checked);
                                                  Click(*f.OkBtn);
                                                }};
       },
       ModalResults::Ok,
       {"show", "radio SecondRb", "picture", "ok"}},
      {"a disabled OK takes neither Enter nor clicks",
       [](TContractForm& f) {
         // OK has the focus when it is disabled, so neither the Enter nor the click that follows
         // may add an event or end the form. The click on Cancel then ends it, which leaves "show"
         // and "cancel".
         return std::vector<FormsDriver::TStep>{[&] { f.OkBtn->SetEnabled(false); }, [&] { PressKey(f, VkReturn); },
                                                [&] { Click(*f.OkBtn); }, [&] { Click(*f.CancelBtn); }};
       },
       ModalResults::Cancel,
       {"show", "cancel"}},
  };
  for (const Case& c : cases) {
    // A new form for each row, so Events starts empty and a disabled button does not carry over.
    auto form = CreateForm<TContractForm>(nullptr);
    // Calling steps only builds the list; the steps themselves run inside ShowModal.
    EXPECT_EQ(FormsDriver::ShowModal(*form, c.steps(*form)), c.result) << c.what;
    EXPECT_EQ(form->Events, c.events) << c.what;
    EXPECT_FALSE(FormsDriver::Window(*form).Visible) << c.what << ": hidden afterwards";
  }
}

TEST_F(FormsContract, AFormShownFromAModalFormDisablesItUntilItEnds) {
  auto outer = CreateForm<TContractForm>(nullptr);
  auto inner = CreateForm<TContractForm>(nullptr);
  std::vector<std::string> seen;
  // Without a modal result the click runs its handler and leaves the outer form open. Otherwise
  // the form would end after the click, and the step that looks at it once more would not run.
  outer->OkBtn->ModalResult = ModalResults::None;
  // The inner showing runs inside the click handler of the outer form, so its two entries are
  // recorded before the outer form's second step. Esc ends it with Cancel, which is the 2 in
  // "inner 2".
  FormsDriver::TTestHandler showInner{[&] {
    const int result = FormsDriver::ShowModal(*inner, {[&] {
      seen.push_back(FormsDriver::Window(*outer).Enabled ? "outer enabled" : "outer disabled");
      FormsDriver::PressKey(*inner, VkEscape);
    }});
    seen.push_back("inner " + std::to_string(result));
  }};
  // The binding holds the address of showInner, which therefore has to stay alive while the outer
  // form can be clicked.
  outer->OkBtn->OnClick = Bind<&FormsDriver::TTestHandler::Click>(&showInner);
  const int result = FormsDriver::ShowModal(
      *outer, {[&] { FormsDriver::Click(*outer->OkBtn); },
               [&] {
                 seen.push_back(FormsDriver::Window(*outer).Enabled ? "outer enabled" : "outer disabled");
                 FormsDriver::CloseBox(*outer);
               }});
  EXPECT_EQ(result, ModalResults::Cancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer disabled", "inner 2", "outer enabled"}));
}

TEST_F(FormsContract, ModalFormsShowUnderTheProgramsOneTaskbarEntry) {
  // A form is owned by the application window, whose one entry carries the
  // application's title while any form shows, also a form over a form; the
  // form's own caption makes no entry.
  using Entries = std::vector<std::string>;
  auto outer = CreateForm<TContractForm>(nullptr);
  auto inner = CreateForm<TContractForm>(nullptr);
  // Differs from both titles, so an entry made from the form's caption would fail the comparison.
  outer->SetCaption("Outer caption");
  outer->OkBtn->ModalResult = ModalResults::None;
  Application->Title = "First title";
  EXPECT_EQ(FormsDriver::TaskbarEntries(), Entries{}) << "none before a form shows";
  std::vector<Entries> seen;
  FormsDriver::TTestHandler showInner{[&] {
    // Set while the outer form is open and just before the inner one shows, so the entry must
    // change from the first title to the second.
    Application->Title = "Second title";
    FormsDriver::ShowModal(*inner, {[&] {
      seen.push_back(FormsDriver::TaskbarEntries());
      FormsDriver::PressKey(*inner, VkEscape);
    }});
  }};
  outer->OkBtn->OnClick = Bind<&FormsDriver::TTestHandler::Click>(&showInner);
  // The three steps look before, open the inner form, and look again after it has ended. With the
  // look from inside the inner form that makes three lists of one entry each, even while two forms
  // show.
  FormsDriver::ShowModal(
      *outer, {[&] { seen.push_back(FormsDriver::TaskbarEntries()); }, [&] { FormsDriver::Click(*outer->OkBtn); },
               [&] {
                 seen.push_back(FormsDriver::TaskbarEntries());
                 FormsDriver::CloseBox(*outer);
               }});
  // The title is the one of the latest showing.
  EXPECT_EQ(seen, (std::vector<Entries>{{"First title"}, {"Second title"}, {"Second title"}}));
  EXPECT_EQ(FormsDriver::TaskbarEntries(), Entries{}) << "none once no form shows";
}

}  // namespace
