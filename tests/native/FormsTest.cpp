// The form layer on the headless platform: building from a layout table,
// anchoring, scaling, radio buttons, the modal show and its keys, reported
// handler errors, painting order and refused windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "platform/Platform.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/Headless.h"

namespace {

// Builds a form from constexpr tables on the headless platform and checks its layout, scaling,
// modal showing and painting. LoadLayout creates the controls in the constructor and binds the
// handlers, which record what reached them: counters, Events and KeysSeen are what the tests
// compare. The user's part is a function stored in Headless::OnShowModal; it runs while ShowModal
// does, and must leave the form with a result, because a showing without one ends in an EOSError.
// The fixture makes the Application and Screen globals before a test creates its form and deletes
// them once the test's forms are gone.
class TSampleForm : public TForm {
 public:
  explicit TSampleForm(TComponent* owner, bool scaled = true);

  TImage* Picture = nullptr;
  TLabel* NoteLbl = nullptr;
  TLabel* TitleLbl = nullptr;
  TLabel* StatusLbl = nullptr;
  TRadioButton* FirstRb = nullptr;
  TRadioButton* SecondRb = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;

  int Created = 0;
  int Shown = 0;
  // The click handlers append here in the order they run, so one comparison covers which ran, how
  // often and in what order; OnCreate and OnShow go to the counters instead.
  std::vector<std::string> Events;
  std::vector<uint16_t> KeysSeen;
  bool SwallowKeys = false;

  void FormCreate(TObject*) { ++Created; }
  void FormShow(TObject*) { ++Shown; }
  // The key comes by reference: setting it to 0 tells the form that it is used up, and Enter then
  // presses no button. The code is recorded first, so KeysSeen holds the real key even when it is
  // swallowed.
  void FormKeyDown(TObject*, uint16_t& key) {
    KeysSeen.push_back(key);
    if (SwallowKeys) key = 0;
  }
  void OkBtnClick(TObject*) { Events.push_back("Ok"); }
  void CancelBtnClick(TObject*) { Events.push_back("Cancel"); }
  // The cast is unchecked, so this may be bound to controls only; the table binds it to the two
  // radio buttons.
  void RadioClick(TObject* sender) { Events.push_back("radio " + static_cast<TControl*>(sender)->Name); }
  void PictureClick(TObject*) { Events.push_back("picture"); }
};

using S = TSampleForm;

constexpr TFormDesign SampleDesign = Form("SampleForm", 300, 120)
                                         .Focus("OkBtn")
                                         .PreviewKeys()
                                         .OnCreate<&S::FormCreate>()
                                         .OnShow<&S::FormShow>()
                                         .OnKeyDown<&S::FormKeyDown>();
// Has the same client size as SampleDesign, so both start from equal numbers, but binds no form
// events and names no focus: Created and Shown stay 0 on such a form.
constexpr TFormDesign UnscaledDesign = Form("UnscaledForm", 300, 120).Unscaled();

constexpr TFont NoteFont = {"Arial", -16, fsBold, clWhite, DefaultCharset};

// The order of the rows counts. Picture comes before NoteLbl, which overlaps it, so the label is
// painted on top; the windowed controls get their tab order from it too: FirstRb 0, SecondRb 1,
// OkBtn 2, CancelBtn 3. OkBtn's right edge is 130 + 75 = 205, so it keeps 95 pixels to the right
// side of 300, and 7 below its lower edge of 113.
constexpr TControlDesign SampleLayout[] = {
    //                  name          left top width height anchors
    Control<&S::Picture>("Picture", 10, 10, 32, 32).Stretch().OnClick<&S::PictureClick>(),
    Control<&S::NoteLbl>("NoteLbl", 10, 20, 32, 13).NoAutoSize().Transparent().WithFont(NoteFont),
    Control<&S::TitleLbl>("TitleLbl", 50, 10, 0, 13, akLeft | akTop | akRight),
    Control<&S::StatusLbl>("StatusLbl", 10, 100, 100, 13, akLeft | akRight | akBottom).NoAutoSize(),
    Control<&S::FirstRb>("FirstRb", 50, 30, 120, 17).OnClick<&S::RadioClick>(),
    Control<&S::SecondRb>("SecondRb", 50, 50, 120, 17).OnClick<&S::RadioClick>(),
    Control<&S::OkBtn>("OkBtn", 130, 90, 75, 23, akRight | akBottom)
        .Default()
        .Closes(ModalResults::Ok)
        .OnClick<&S::OkBtnClick>(),
    Control<&S::CancelBtn>("CancelBtn", 215, 90, 75, 23, akRight | akBottom)
        .Cancel()
        .Closes(ModalResults::Cancel)
        .OnClick<&S::CancelBtnClick>(),
};

TSampleForm::TSampleForm(TComponent* owner, bool scaled) : TForm(owner) {
  LoadLayout(*this, scaled ? SampleDesign : UnscaledDesign, SampleLayout);
  // TitleLbl is null until LoadLayout has run. The caption then sets its width, which the table
  // leaves at 0.
  TitleLbl->SetCaption("&Title");
}

// A handler the test writes in place, bound as every event is: a method of
// an object.
struct TTestHandler {
  // The event is bound to the address of this object, so the handler must live as long as the form
  // can be clicked.
  std::function<void()> Run;
  void Click(TObject*) { Run(); }
};

// The rectangle holds edges; the text gives the size instead, so 130,90,205,113 reads "130,90
// 75x23".
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Headless::Reset();
    Application = new TApplication();
    Application->Initialize();
    Screen = new TScreen();
  }
  void TearDown() override {
    // A showing that failed without the test expecting it comes to light here, so a test that
    // provokes one has to clear the list itself. The message after << is evaluated only on
    // failure, which keeps front() from being called on an empty list.
    EXPECT_TRUE(Headless::ModalErrors().empty()) << Headless::ModalErrors().front();
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
    Headless::Reset();
  }
  // Shows the form modally with the steps as the user's actions.
  static int ShowWith(TCustomForm& form, std::function<void(TCustomForm&)> steps) {
    Headless::OnShowModal = std::move(steps);
    return form.ShowModal();
  }
};

TEST_F(FormsTest, ALayoutTableBuildsEveryControlWithItsProperties) {
  auto form = CreateForm<TSampleForm>(nullptr);
  EXPECT_EQ(form->Name, "SampleForm");
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 120);
  EXPECT_EQ(form->Width(), 300 + Headless::FrameWidth) << "Width is the outer width";
  EXPECT_EQ(form->Height(), 120 + Headless::FrameHeight);
  EXPECT_FALSE(form->Visible()) << "a form is hidden until shown";
  EXPECT_EQ(form->Created, 1) << "OnCreate runs once, after the constructor";
  form->AfterConstruction();
  EXPECT_EQ(form->Created, 1) << "and never again";
  EXPECT_EQ(form->ActiveControl, form->OkBtn);

  struct Row {
    TControl* control;
    const char* name;
    const char* bounds;
    TAnchors anchors;
  } rows[] = {
      {form->Picture, "Picture", "10,10 32x32", akLeft | akTop},
      {form->NoteLbl, "NoteLbl", "10,20 32x13", akLeft | akTop},
      // Sized to "Title" (the '&' is not shown): 5 characters of 6 pixels.
      {form->TitleLbl, "TitleLbl", "50,10 30x13", akLeft | akTop | akRight},
      {form->StatusLbl, "StatusLbl", "10,100 100x13", akLeft | akRight | akBottom},
      {form->FirstRb, "FirstRb", "50,30 120x17", akLeft | akTop},
      {form->OkBtn, "OkBtn", "130,90 75x23", akRight | akBottom},
      {form->CancelBtn, "CancelBtn", "215,90 75x23", akRight | akBottom},
  };
  for (const Row& r : rows) {
    // Stops the test on a null pointer, which the next lines would dereference.
    ASSERT_NE(r.control, nullptr) << r.name;
    EXPECT_EQ(r.control->Name, r.name);
    EXPECT_EQ(RectText(r.control->BoundsRect()), r.bounds) << r.name;
    EXPECT_EQ(r.control->Anchors(), r.anchors) << r.name;
    EXPECT_EQ(r.control->Parent(), form.get()) << r.name;
    EXPECT_EQ(r.control->Owner(), form.get()) << r.name;
    EXPECT_EQ(form->FindComponent(r.name), r.control) << r.name;
  }
  // Windowed controls in tab order, each with a window that mirrors it.
  ASSERT_EQ(form->TabList().size(), 4u);
  EXPECT_EQ(form->TabList()[0], form->FirstRb);
  EXPECT_EQ(form->TabList()[2], form->OkBtn);
  EXPECT_EQ(form->CancelBtn->TabOrder(), 3);
  EXPECT_EQ(RectText(Headless::Window(*form->OkBtn).Bounds), "130,90 75x23");
  EXPECT_TRUE(form->OkBtn->Default());
  EXPECT_FALSE(form->OkBtn->Cancel());
  EXPECT_TRUE(form->CancelBtn->Cancel());
  EXPECT_EQ(form->OkBtn->ModalResult, ModalResults::Ok);
  EXPECT_TRUE(form->OkBtn->TabStop());
  EXPECT_FALSE(form->FirstRb->TabStop()) << "an unchecked radio button is no tab stop";
  // Fonts and colours come from the form unless the row sets them.
  EXPECT_STREQ(form->Font().Name, "MS Sans Serif");
  EXPECT_EQ(form->Font().Height, -11);
  EXPECT_TRUE(form->TitleLbl->ParentFont());
  EXPECT_EQ(form->TitleLbl->Font(), form->Font());
  EXPECT_FALSE(form->NoteLbl->ParentFont());
  EXPECT_EQ(form->NoteLbl->Font(), NoteFont);
  EXPECT_EQ(form->FirstRb->Color(), clBtnFace);
  EXPECT_TRUE(form->NoteLbl->Transparent());
  EXPECT_TRUE(form->Picture->Stretch());
  EXPECT_FALSE(form->NoteLbl->AutoSize());
}

TEST_F(FormsTest, AnchoredControlsKeepTheirDistanceToTheSidesTheyAreAnchoredTo) {
  auto form = CreateForm<TSampleForm>(nullptr);
  struct Case {
    const char* what;
    int clientWidth, clientHeight;
    const char* ok;       // right and bottom: moves
    const char* status;   // left, right and bottom: stretches and moves
    const char* title;    // left, top and right, but sized to its text: stays
    const char* firstRb;  // left and top: stays
  } cases[] = {
      {"larger", 340, 150, "170,120 75x23", "10,130 140x13", "50,10 30x13", "50,30 120x17"},
      {"smaller", 280, 100, "110,70 75x23", "10,80 80x13", "50,10 30x13", "50,30 120x17"},
      {"back to the design", 300, 120, "130,90 75x23", "10,100 100x13", "50,10 30x13", "50,30 120x17"},
  };
  // One form goes through the sizes in turn, so the last case also shows that repeated resizing
  // does not drift. At 340x150 the client area is 40 wider and 30 higher than designed: OkBtn goes
  // from 130,90 to 170,120, StatusLbl from 100 to 140 wide and from top 100 to 130.
  for (const Case& c : cases) {
    form->SetClientSize(c.clientWidth, c.clientHeight);
    EXPECT_EQ(RectText(form->OkBtn->BoundsRect()), c.ok) << c.what;
    EXPECT_EQ(RectText(form->StatusLbl->BoundsRect()), c.status) << c.what;
    EXPECT_EQ(RectText(form->TitleLbl->BoundsRect()), c.title) << c.what;
    EXPECT_EQ(RectText(form->FirstRb->BoundsRect()), c.firstRb) << c.what;
    EXPECT_EQ(RectText(Headless::Window(*form->OkBtn).Bounds), c.ok) << c.what << ": the window follows";
    const Headless::TPeerState window = Headless::Window(*form);
    EXPECT_EQ(window.Client.Width, c.clientWidth) << c.what;
    EXPECT_EQ(window.Client.Height, c.clientHeight) << c.what;
  }
  // Growing the outer height grows the client area by as much.
  form->SetHeight(form->Height() + 20);
  EXPECT_EQ(form->ClientHeight(), 140);
  EXPECT_EQ(form->OkBtn->Top(), 110);
}

TEST_F(FormsTest, ScaledLayoutsFollowTheScreensTextHeightAndUnscaledOnesDoNot) {
  // The design expects 13-pixel text, which is 11 + 2 for the default font. At 120 dpi the font
  // height becomes 11 * 120 / 96 = 13.75, rounded to 14, and the text 16 high, hence the same
  // 16/13 as in the second case. Widths come from rounded edges: with 10/13, OkBtn's 130 and 205
  // give 100 and 158, so 58. TitleLbl takes 5 characters of 7 pixels at 120 dpi, so 35.
  struct Case {
    const char* what;
    int pixelsPerInch;
    int textHeight;  // 0: the headless rule, |font height| + 2
    bool scaled;
    int clientWidth, clientHeight;
    const char* ok;
    const char* title;
    int fontHeight;
  } cases[] = {
      {"design screen: 13-pixel text, nothing changes", 96, 0, true, 300, 120, "130,90 75x23", "50,10 30x13", -11},
      // 16/13: edges are scaled, so 130..205 becomes 160..252.
      {"taller text at 96 dpi", 96, 16, true, 369, 148, "160,111 92x28", "62,12 30x16", -11},
      {"shorter text", 96, 10, true, 231, 92, "100,69 58x18", "38,8 30x10", -11},
      // 8 points at 120 dpi are 14 pixels, whose lines are 16 high.
      {"120 dpi", 120, 0, true, 369, 148, "160,111 92x28", "62,12 35x16", -14},
      {"unscaled form at 120 dpi", 120, 16, false, 300, 120, "130,90 75x23", "50,10 30x16", -11},
  };
  for (const Case& c : cases) {
    // Both settings come before the form is created, because the layout is scaled while it is
    // built.
    Headless::SetScreenPixelsPerInch(c.pixelsPerInch);
    Headless::SetTextHeight(c.textHeight);
    auto form = CreateForm<TSampleForm>(nullptr, c.scaled);
    EXPECT_EQ(form->ClientWidth(), c.clientWidth) << c.what;
    EXPECT_EQ(form->ClientHeight(), c.clientHeight) << c.what;
    EXPECT_EQ(RectText(form->OkBtn->BoundsRect()), c.ok) << c.what;
    EXPECT_EQ(RectText(form->TitleLbl->BoundsRect()), c.title) << c.what << ": sized to its text in the new font";
    EXPECT_EQ(form->Font().Height, c.fontHeight) << c.what;
    EXPECT_EQ(form->OkBtn->Font().Height, c.fontHeight) << c.what << ": children follow the form's font";
    // Anchoring after scaling keeps the scaled distances.
    const int okRightGap = form->ClientWidth() - form->OkBtn->Left();
    form->SetClientWidth(form->ClientWidth() + 10);
    EXPECT_EQ(form->ClientWidth() - form->OkBtn->Left(), okRightGap) << c.what;
  }
}

TEST_F(FormsTest, RadioButtonsWithOneParentFormOneChoice) {
  auto form = CreateForm<TSampleForm>(nullptr);
  TRadioButton& first = *form->FirstRb;
  TRadioButton& second = *form->SecondRb;
  first.SetChecked(true);
  EXPECT_EQ(form->Events, std::vector<std::string>{"radio FirstRb"}) << "checking by code runs OnClick";
  EXPECT_TRUE(first.TabStop());
  second.SetChecked(true);
  EXPECT_FALSE(first.Checked());
  EXPECT_FALSE(first.TabStop()) << "only the checked button is the group's tab stop";
  EXPECT_TRUE(Headless::Window(second).Checked);
  EXPECT_FALSE(Headless::Window(first).Checked) << "the sibling's window is unchecked too";
  // Both calls ask for what already is: second is checked and first was unchecked along with it.
  // The two entries also show that losing the check to a sibling runs no OnClick.
  second.SetChecked(true);
  first.SetChecked(false);
  EXPECT_EQ(form->Events, (std::vector<std::string>{"radio FirstRb", "radio SecondRb"}))
      << "no OnClick when nothing changes or a button is unchecked";

  // A button on another parent is not part of the choice.
  TForm other(nullptr);
  // Declared after its parent, so it is destroyed first, while other still exists.
  TRadioButton elsewhere(nullptr);
  elsewhere.SetParent(&other);
  elsewhere.SetChecked(true);
  EXPECT_TRUE(second.Checked());
}

TEST_F(FormsTest, ModalShowingRunsOnShowCentresFocusesAndEndsWithTheResult) {
  auto form = CreateForm<TSampleForm>(nullptr);
  Headless::SetScreenSize(800, 600);
  // -1 means the hook did not run, which 0, for a hidden window, would not tell apart.
  int seenVisible = -1;
  const int result = ShowWith(*form, [&](TCustomForm& shown) {
    EXPECT_EQ(&shown, form.get());
    seenVisible = Headless::Window(shown).Visible;
    EXPECT_TRUE(form->Modal());
    EXPECT_TRUE(Headless::Window(*form->OkBtn).Focused) << "the designed initial focus";
    EXPECT_EQ(form->Left(), (800 - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (600 - form->Height()) / 2);
    EXPECT_TRUE(Headless::Click(*form->OkBtn));
  });
  EXPECT_EQ(result, ModalResults::Ok);
  EXPECT_EQ(seenVisible, 1);
  EXPECT_EQ(form->Shown, 1);
  EXPECT_EQ(form->Events, std::vector<std::string>{"Ok"});
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(Headless::Window(*form).Visible) << "hidden again";
  EXPECT_FALSE(Headless::Click(*form->OkBtn)) << "a hidden form takes no clicks";

  // Every showing runs OnShow again and starts without a result.
  EXPECT_EQ(ShowWith(*form, [](TCustomForm& f) { Headless::CloseBox(f); }), ModalResults::Cancel);
  EXPECT_EQ(form->Shown, 2);
}

TEST_F(FormsTest, TheDialogKeysAndTheCloseBoxEndTheShowingAsEveryDialogDoes) {
  // result is what ShowModal returns and events what the click handlers recorded. An act that
  // leads to no button with a result has to close the form itself.
  struct Case {
    const char* what;
    std::function<void(TSampleForm&)> act;
    int result;
    std::vector<std::string> events;
  } cases[] = {
      {"Enter presses the default button",
       [](TSampleForm& f) { Headless::PressKey(f, VkReturn); },
       ModalResults::Ok,
       {"Ok"}},
      {"Enter presses the focused button instead",
       [](TSampleForm& f) {
         Headless::Focus(*f.CancelBtn);
         Headless::PressKey(f, VkReturn);
       },
       ModalResults::Cancel,
       {"Cancel"}},
      {"Esc presses the cancel button",
       [](TSampleForm& f) { Headless::PressKey(f, VkEscape); },
       ModalResults::Cancel,
       {"Cancel"}},
      {"the close box gives Cancel without pressing a button",
       [](TSampleForm& f) { Headless::CloseBox(f); },
       ModalResults::Cancel,
       {}},
      {"a disabled default button ignores Enter and clicks",
       [](TSampleForm& f) {
         f.OkBtn->SetEnabled(false);
         Headless::PressKey(f, VkReturn);
         EXPECT_FALSE(Headless::Click(*f.OkBtn));
         Headless::CloseBox(f);
       },
       ModalResults::Cancel,
       {}},
      {"a hidden cancel button ignores Esc",
       [](TSampleForm& f) {
         f.CancelBtn->SetVisible(false);
         Headless::PressKey(f, VkEscape);
         // Esc must have left the form open; the 7 set next then comes back from ShowModal
         // unchanged.
         EXPECT_EQ(f.ModalResult(), ModalResults::None);
         f.SetModalResult(7);
       },
       7,
       {}},
      {"KeyPreview lets the form swallow Enter",
       [](TSampleForm& f) {
         f.SwallowKeys = true;
         Headless::PressKey(f, VkReturn);
         // Depends on PreviewKeys in SampleDesign, which gives the form the key ahead of the
         // focused button.
         EXPECT_EQ(f.KeysSeen, std::vector<uint16_t>{VkReturn});
         Headless::CloseBox(f);
       },
       ModalResults::Cancel,
       {}},
      {"a click on a graphic control runs its OnClick",
       [](TSampleForm& f) {
         EXPECT_TRUE(Headless::Click(*f.Picture));
         Headless::CloseBox(f);
       },
       ModalResults::Cancel,
       {"picture"}},
  };
  for (const Case& c : cases) {
    // A fresh form each time, since the acts disable or hide buttons and the handlers add to
    // Events.
    auto form = CreateForm<TSampleForm>(nullptr);
    EXPECT_EQ(ShowWith(*form, [&](TCustomForm&) { c.act(*form); }), c.result) << c.what;
    EXPECT_EQ(form->Events, c.events) << c.what;
  }
}

TEST_F(FormsTest, AModalFormDisablesTheOtherShowingFormsUntilItEnds) {
  auto outer = CreateForm<TSampleForm>(nullptr);
  auto inner = CreateForm<TSampleForm>(nullptr);
  std::vector<std::string> seen;
  // Takes the place of outer's click handler and shows inner while the outer showing is still
  // running. What it records comes from inside the inner showing, when outer must be disabled.
  TTestHandler showInner{[&] {
    ShowWith(*inner, [&](TCustomForm& f) {
      seen.push_back(std::string("outer enabled: ") + (Headless::Window(*outer).Enabled ? "yes" : "no"));
      seen.push_back(std::string("outer takes a click: ") + (Headless::Click(*outer->CancelBtn) ? "yes" : "no"));
      Headless::PressKey(f, VkEscape);
    });
    Headless::OnShowModal = [&](TCustomForm&) {};
  }};
  // Replaces OkBtnClick from the table; the button's modal result is a property of its own and
  // stays.
  outer->OkBtn->OnClick = Bind<&TTestHandler::Click>(&showInner);
  const int result = ShowWith(*outer, [&](TCustomForm& f) {
    Headless::Click(*outer->OkBtn);
    seen.push_back(std::string("outer enabled again: ") + (Headless::Window(f).Enabled ? "yes" : "no"));
  });
  EXPECT_EQ(result, ModalResults::Ok) << "the outer OK button closes its own form";
  EXPECT_EQ(seen,
            (std::vector<std::string>{"outer enabled: no", "outer takes a click: no", "outer enabled again: yes"}));
  EXPECT_EQ(inner->Events, std::vector<std::string>{"Cancel"});
}

TEST_F(FormsTest, AShowingWithoutAResultIsAnErrorNeverAHang) {
  auto form = CreateForm<TSampleForm>(nullptr);
  // With no user to wait for, the headless ShowModal throws instead of blocking the test run.
  EXPECT_THROW(form->ShowModal(), EOSError) << "no hook set";
  EXPECT_THROW(ShowWith(*form, [](TCustomForm&) {}), EOSError) << "the hook left the form open";
  ASSERT_EQ(Headless::ModalErrors().size(), 2u);
  EXPECT_NE(Headless::ModalErrors()[1].find("SampleForm"), std::string::npos) << Headless::ModalErrors()[1];
  // These two errors were meant; TearDown would report them if they stayed.
  Headless::ModalErrors().clear();
  EXPECT_FALSE(form->Modal());
  EXPECT_FALSE(form->Visible()) << "hidden again after the error";
  // Showing a form that is showing already is refused.
  EXPECT_EQ(ShowWith(*form,
                     [&](TCustomForm& f) {
                       // The refused call must leave the running showing alone, so CloseBox can
                       // still end it with Cancel.
                       EXPECT_THROW(f.ShowModal(), EInvalidOperation);
                       Headless::CloseBox(f);
                     }),
            ModalResults::Cancel);
}

TEST_F(FormsTest, AnErrorInAClickHandlerIsReportedAndTheFormStaysOpen) {
  auto form = CreateForm<TSampleForm>(nullptr);
  TTestHandler failing{[] { throw EOSError("The handler failed"); }};
  form->OkBtn->OnClick = Bind<&TTestHandler::Click>(&failing);
  const int result = ShowWith(*form, [&](TCustomForm& f) {
    Headless::Click(*form->OkBtn);
    EXPECT_TRUE(f.Modal());
    Headless::PressKey(f, VkEscape);
  });
  // The button's own modal result was set before its handler ran.
  EXPECT_EQ(result, ModalResults::Cancel) << "Esc came after the report";
  ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
  // The full stop is added by the report; the exception's own text has none.
  EXPECT_EQ(Headless::MessageBoxes()[0].Text, "The handler failed.");
  EXPECT_EQ(Headless::MessageBoxes()[0].Caption, Application->Title);
}

TEST_F(FormsTest, GraphicControlsArePaintedByTheirParentInZOrder) {
  auto form = CreateForm<TSampleForm>(nullptr);
  form->Picture->LoadApplicationIcon();
  form->NoteLbl->SetCaption("on top");
  // A hidden control must leave no line in the painting. The radio buttons and the two buttons are
  // missing too, as they have their own windows.
  form->StatusLbl->SetVisible(false);
  // The edges are left, top, right, bottom: TitleLbl's 30x13 at 50,10 ends at 80,23. Its text
  // keeps the '&', which the width leaves out. 8000000F is clBtnFace.
  const std::vector<std::string> painted = Headless::Paint(*form);
  EXPECT_EQ(painted, (std::vector<std::string>{
                         "fill 0,0,300,120 8000000F",
                         "draw 10,10,42,42 32x32 stretch",
                         "text 10,20,42,33 'on top' on none",  // transparent, over the picture
                         "text 50,10,80,23 '&Title' on 8000000F",
                     }));
}

}  // namespace
