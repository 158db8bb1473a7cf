// The Win32 forms in process: the dialog manager's keys, fonts and text
// measured as the system draws them, painting of graphic controls, the
// application's title, a quit request during a modal showing and a handler
// error that must not unwind through the system's frames.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "platform/Platform.h"
#include "tests/contract/FormsContractDriver.h"

namespace {

// A form shared by the tests below: a picture with a transparent label over its lower part, a
// measured label, three radio buttons and two buttons that close the form. KeysLayout names the
// control members by pointer, and LoadLayout fills them in the constructor. The click handlers
// append to Events, so a test can drive the form with keys and then compare what was pressed, in
// order.
class TKeysForm : public TForm {
 public:
  explicit TKeysForm(TComponent* owner);

  TImage* Picture = nullptr;
  TLabel* NoteLbl = nullptr;
  TLabel* TitleLbl = nullptr;
  TRadioButton* FirstRb = nullptr;
  TRadioButton* SecondRb = nullptr;
  TRadioButton* ThirdRb = nullptr;
  TButton* OkBtn = nullptr;
  TButton* CancelBtn = nullptr;
  std::vector<std::string> Events;

  void OkBtnClick(TObject*) { Events.push_back("ok"); }
  void CancelBtnClick(TObject*) { Events.push_back("cancel"); }
  // The layout binds this to the three radio buttons, so the sender can be cast without a check.
  // Bound to something that is not a TControl, the cast would be undefined.
  void RadioClick(TObject* sender) { Events.push_back(static_cast<TControl*>(sender)->Name); }
};

using K = TKeysForm;

constexpr TFont NoteFont = {"Tahoma", -8, 0, clWhite, DefaultCharset};

// clang-format off
constexpr TControlDesign KeysLayout[] = {
    //                   name         left top  width height anchors
    Control<&K::Picture> ("Picture",  10,  10,  32,   32).Stretch(),
    Control<&K::NoteLbl> ("NoteLbl",  10,  30,  32,   10).NoAutoSize().Transparent().WithFont(NoteFont),
    Control<&K::TitleLbl>("TitleLbl", 50,  10,  0,    13),
    Control<&K::FirstRb> ("FirstRb",  50,  30,  150,  17).OnClick<&K::RadioClick>(),
    Control<&K::SecondRb>("SecondRb", 50,  50,  150,  17).OnClick<&K::RadioClick>(),
    Control<&K::ThirdRb> ("ThirdRb",  50,  70,  150,  17).OnClick<&K::RadioClick>(),
    Control<&K::OkBtn>   ("OkBtn",    130, 95,  85,   25,    akRight | akBottom)
        .Default().Closes(ModalResults::Ok).OnClick<&K::OkBtnClick>(),
    Control<&K::CancelBtn>("CancelBtn", 225, 95, 85,  25,    akRight | akBottom)
        .Cancel().Closes(ModalResults::Cancel).OnClick<&K::CancelBtnClick>(),
};
// clang-format on

TKeysForm::TKeysForm(TComponent* owner) : TForm(owner) {
  TFormDesign design = Form("KeysForm", 320, 130).Focus("OkBtn");
  // The painting test reads pixels at the layout's own numbers, such as 10,10 for the picture, so
  // the design must not be resized to the screen's font.
  design.Scaled = false;
  // Has to come before the captions: until the layout is loaded, the control members are null.
  LoadLayout(*this, design, KeysLayout);
  SetCaption("Keys form");
  TitleLbl->SetCaption("A &title");
  FirstRb->SetCaption("&First");
  SecondRb->SetCaption("&Second");
  // The letter is h because the title already uses t; the five marked letters t, f, s, h and c all
  // differ, so an Alt letter has one possible target.
  ThirdRb->SetCaption("T&hird");
  OkBtn->SetCaption("OK");
  CancelBtn->SetCaption("&Cancel");
}

HWND WindowOf(const TWinControl& control) { return static_cast<HWND>(control.Handle()); }

// The name of the control that has the focus, or "none".
std::string FocusName(const TKeysForm& form) {
  // GetFocus reports a window of the calling thread, so this must run on the form's thread, during
  // a showing. Focus on anything outside the tab list comes back as "none".
  for (TWinControl* c : form.TabList())
    if (GetFocus() == WindowOf(*c)) return c->Name;
  return "none";
}

class FormsWin : public ::testing::Test {
 protected:
  void SetUp() override { FormsDriver::SetUp(); }
  void TearDown() override { FormsDriver::TearDown(); }
};

TEST_F(FormsWin, TabArrowsAndAltLettersMoveAsInEveryDialog) {
  auto form = CreateForm<TKeysForm>(nullptr);
  // Checked before the showing, so that Tab has a choice to land on other than the group's first
  // button.
  form->SecondRb->SetChecked(true);
  // Drops whatever the setup recorded, so that Events holds just what the keys cause.
  form->Events.clear();
  std::vector<std::string> focus;
  auto note = [&] { focus.push_back(FocusName(*form)); };
  using FormsDriver::PressAltLetter;
  using FormsDriver::PressKey;
  const int result = FormsDriver::ShowModal(
      *form, {
                 note,                                     // the designed initial focus
                 [&] { PressKey(*form, VK_TAB); }, note,   // the next tab stop
                 [&] { PressKey(*form, VK_TAB); }, note,   // into the radio group at its choice
                 [&] { PressKey(*form, VK_DOWN); }, note,  // the arrow moves and checks
                 [&] { PressKey(*form, VK_DOWN); }, note,  // and wraps within the group
                 [&] { PressAltLetter(*form, 's'); }, note,
                 [&] { PressKey(*form, VK_RETURN); },  // a radio button has the focus: the default button
             });
  // Tab goes from OkBtn to CancelBtn and then round to the group, entering at the checked
  // SecondRb. Down moves to ThirdRb, Down again wraps to FirstRb, and Alt+S returns to SecondRb.
  EXPECT_EQ(focus, (std::vector<std::string>{"OkBtn", "CancelBtn", "SecondRb", "ThirdRb", "FirstRb", "SecondRb"}));
  EXPECT_EQ(result, ModalResults::Ok);
  // The arrows and the Alt letter click the button they reach, while Tab leaves no event. The last
  // entry comes from Enter, which presses the default button.
  EXPECT_EQ(form->Events, (std::vector<std::string>{"ThirdRb", "FirstRb", "SecondRb", "ok"}));
  EXPECT_TRUE(form->SecondRb->Checked());
  EXPECT_FALSE(form->FirstRb->Checked());
}

TEST_F(FormsWin, AltLettersPressButtonsAndEnterPressesTheFocusedButton) {
  auto form = CreateForm<TKeysForm>(nullptr);
  EXPECT_EQ(FormsDriver::ShowModal(*form, {[&] { FormsDriver::PressAltLetter(*form, 'c'); }}), ModalResults::Cancel);
  EXPECT_EQ(form->Events, std::vector<std::string>{"cancel"});
  // The same form is shown a second time, so the first showing's "cancel" must not count for it.
  form->Events.clear();
  // The second showing starts at OkBtn again, so a single Tab reaches CancelBtn.
  EXPECT_EQ(FormsDriver::ShowModal(*form, {[&] { FormsDriver::PressKey(*form, VK_TAB); },
                                           [&] { FormsDriver::PressKey(*form, VK_RETURN); }}),
            ModalResults::Cancel)
      << "Enter on the focused Cancel button presses it, not the default one";
  EXPECT_EQ(form->Events, std::vector<std::string>{"cancel"});
}

TEST_F(FormsWin, ControlsUseTheFormsFontAndLabelsAreMeasuredAsTheSystemDrawsThem) {
  auto form = CreateForm<TKeysForm>(nullptr);
  // The window is there before any showing. The font stays the control's own, so the test selects
  // it but does not delete it.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(WindowOf(*form->OkBtn), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTA described = {};
  GetObjectA(font, sizeof described, &described);
  EXPECT_EQ(std::string(described.lfFaceName), "MS Sans Serif");
  EXPECT_EQ(described.lfHeight, -11);

  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT draws nothing and sets r to the size needed. Without DT_NOPREFIX the '&' is taken
  // as a mark and adds no width.
  DrawTextA(screen, "A &title", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  SIZE zero = {};
  GetTextExtentPoint32A(screen, "0", 1, &zero);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(form->TitleLbl->Width(), r.right) << "the label's width is the text's, without the '&'";
  EXPECT_EQ(form->TitleLbl->Height(), r.bottom);
  EXPECT_EQ(Platform::TextHeight(form->Font()), zero.cy);
  // What this screen makes of the design's 13 pixels decides on scaling.
  std::printf("text height of MS Sans Serif -11 here: %d pixels, %d dots per inch\n", static_cast<int>(zero.cy),
              Platform::ScreenPixelsPerInch());
}

// The form's pixels in client coordinates, as painted now.
struct TCapture {
  explicit TCapture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    Width = client.right;
    HDC dc = GetDC(window);
    // Row by row from the window's own device context, so the window must be visible and already
    // painted.
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) Pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
  }
  // The pixels lie row after row, so 10,30 is at 30 * Width + 10. There is no range check: x must
  // be below Width and y below the client height.
  COLORREF At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
  int Width;
  std::vector<COLORREF> Pixels;
};

TEST_F(FormsWin, GraphicControlsArePaintedInZOrderAndATransparentLabelShowsWhatIsBeneath) {
  auto form = CreateForm<TKeysForm>(nullptr);
  form->Picture->LoadApplicationIcon();
  // A single dot covers few pixels, so nearly all of the label's area can still be compared with
  // the picture.
  form->NoteLbl->SetCaption(".");
  // The icon as the system draws it, stretched to 32 x 32 on the form's
  // colour: what the picture must look like.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  RECT all = {0, 0, 32, 32};
  // The icon's transparent parts must show the form's colour, as they do on the form itself.
  FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
  HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr);
  DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  std::vector<COLORREF> expected;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) expected.push_back(GetPixel(memory, x, y));
  // Loaded without LR_SHARED, so the test owns the icon and has to destroy it.
  DestroyIcon(icon);
  // A bitmap must be out of its device context before it is deleted.
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  int same = 0, underLabel = 0, sameUnderLabel = 0;
  COLORREF outside = 0;
  FormsDriver::ShowModal(*form, {[&] {
    HWND window = WindowOf(*form);
    // Paints what is still pending at once; otherwise the capture could read the window before its
    // controls are drawn.
    UpdateWindow(window);
    const TCapture shot(window);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // y counts from the picture's top at 10, so the label's client rows 30 to 39 are rows 20
        // to 29 here. It spans the full width, which makes 320 pixels.
        const bool label = y >= 20 && y < 30;  // the label: 10,30 32x10
        const bool equal = shot.At(10 + x, 10 + y) == expected[y * 32 + x];
        same += equal;
        underLabel += label;
        sameUnderLabel += label && equal;
      }
    outside = shot.At(5, 5);
    FormsDriver::CloseBox(*form);
  }});
  EXPECT_EQ(outside, GetSysColor(COLOR_BTNFACE)) << "the form's colour around the controls";
  // More than 921 of the 1024 pixels must match. The 704 outside the label are not enough, so a
  // label that hid the picture would fail here too.
  EXPECT_GT(same, 32 * 32 * 9 / 10) << "the picture is the program's icon at its place";
  EXPECT_GT(sameUnderLabel, underLabel * 8 / 10) << "the transparent label leaves the picture visible";
}

TEST_F(FormsWin, TheApplicationsTitleIsSetOnShowAndAQuitRequestEndsTheShowing) {
  auto form = CreateForm<TKeysForm>(nullptr);
  Application->Title = "Menu title";
  char seen[64] = {};
  const int result = FormsDriver::ShowModal(*form, {[&] {
    GetWindowTextA(static_cast<HWND>(Application->Handle()), seen, sizeof seen);
    // Posted from inside the showing, so it is the form's modal loop that meets the quit request.
    PostQuitMessage(5);
  }});
  EXPECT_STREQ(seen, "Menu title");
  EXPECT_EQ(result, ModalResults::Cancel);
  MSG message;
  // Taking the message out also keeps it from ending the loop of a later test on this thread. The
  // 5 shows that the exit code was kept.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is left for its loop";
  EXPECT_EQ(message.wParam, 5u);
}

struct TFound {
  HWND Box = nullptr;
};

// Keeps the first visible message box in the TFound. A named CALLBACK
// function, not a lambda: on i686 a WNDENUMPROC is stdcall, which no lambda
// converts to.
BOOL CALLBACK FindVisibleBox(HWND window, LPARAM param) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  reinterpret_cast<TFound*>(param)->Box = window;
  return FALSE;
}

// Presses OK on this thread's message box and returns its text.
std::string AnswerMessageBox() {
  TFound found;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&found));
  if (!found.Box) return "";
  char text[256] = {};
  GetDlgItemTextA(found.Box, 0xFFFF, text, sizeof text);
  PostMessageA(found.Box, WM_COMMAND, IDOK, 0);
  return text;
}

TEST_F(FormsWin, AHandlersErrorIsReportedByTheStandardReportAndTheFormStaysOpen) {
  auto form = CreateForm<TKeysForm>(nullptr);
  // The button would otherwise close the form with Ok, and Esc could not show that it had stayed
  // open.
  form->OkBtn->ModalResult = ModalResults::None;
  FormsDriver::TTestHandler failing{[] { throw EOSError("The handler failed"); }};
  form->OkBtn->OnClick = Bind<&FormsDriver::TTestHandler::Click>(&failing);
  std::string reported;
  // The report's own loop runs the timer too: the second step answers it.
  const int result =
      FormsDriver::ShowModal(*form, {[&] { FormsDriver::Click(*form->OkBtn); }, [&] { reported = AnswerMessageBox(); },
                                     [&] { FormsDriver::PressKey(*form, VK_ESCAPE); }});
  // The report adds the full stop; the thrown text has none.
  EXPECT_EQ(reported, "The handler failed.");
  EXPECT_EQ(result, ModalResults::Cancel) << "the form stayed open for Esc";
}

}  // namespace

namespace {

TEST_F(FormsWin, AWindowTheSystemRefusesIsAnErrorNamingTheControlAndTheReason) {
  auto form = CreateForm<TKeysForm>(nullptr);
  // A form whose window has gone: the system refuses children of it.
  HWND window = WindowOf(*form);
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  // Without an owner and on the stack, the button is destroyed by this test and before the form.
  TRadioButton row(nullptr);
  row.SetCaption("Product X");
  try {
    row.SetParent(form.get());
    FAIL() << "expected EOSError";
  } catch (const EOSError& e) {
    const std::string message = e.Message();
    // The button was given no Name, so the message identifies it by its kind and caption.
    EXPECT_NE(message.find("radio button \"Product X\" of KeysForm"), std::string::npos) << message;
    EXPECT_GT(message.size(), message.find(": ") + 2) << "the system's reason follows: " << message;
  }
  // A refused SetParent leaves the button without a parent, not half attached to the form.
  EXPECT_EQ(row.Parent(), nullptr);
}

}  // namespace
