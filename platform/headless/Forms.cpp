// The headless forms: windows are records that mirror their controls, text
// is measured by a fixed rule, and the modal loop is a hook of the test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/MachineReset.h"

namespace {

struct TScreenState {
  TSize Size{1024, 768};
  int PixelsPerInch = 96;
  int TextHeight = 0;
  int WindowLimit = -1;
  int Windows = 0;
  std::vector<std::string> ModalErrors;
};
TScreenState& ScreenState() {
  static TScreenState state;
  return state;
}

class THeadlessPeer;
// Every form window, for disabling the others during a modal showing.
std::vector<THeadlessPeer*>& FormPeers() {
  static std::vector<THeadlessPeer*> peers;
  return peers;
}
THeadlessPeer*& FocusedPeer() {
  static THeadlessPeer* focused = nullptr;
  return focused;
}

class THeadlessPeer : public TFormPeer {
 public:
  explicit THeadlessPeer(TWinControl& control)
      : FControl(&control), FIsForm(control.WindowKind() == TWindowKind::Form) {
    TScreenState& screen = ScreenState();
    if (screen.WindowLimit == 0) throw EOSError(WindowCreationError(control, "Not enough quota is available"));
    if (screen.WindowLimit > 0) --screen.WindowLimit;
    ++screen.Windows;
    if (FIsForm) FormPeers().push_back(this);
    for (TPeerChange what : {TPeerChange::Bounds, TPeerChange::Text, TPeerChange::Visible, TPeerChange::Enabled,
                             TPeerChange::Checked, TPeerChange::Items})
      Changed(what);
  }
  ~THeadlessPeer() override {
    --ScreenState().Windows;
    if (FocusedPeer() == this) FocusedPeer() = nullptr;
    auto& forms = FormPeers();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }

  void Changed(TPeerChange what) override {
    if (!FControl) return;
    switch (what) {
      case TPeerChange::Bounds:
        FState.Bounds = FControl->BoundsRect();
        FState.Client = TSize{FControl->ClientWidth(), FControl->ClientHeight()};
        break;
      case TPeerChange::Text:
        FState.Text = FControl->Caption();
        break;
      case TPeerChange::Visible:
        // A form's window shows only while it is shown modally.
        if (!FIsForm) FState.Visible = FControl->Visible();
        break;
      case TPeerChange::Enabled:
        FState.Enabled = FControl->Enabled();
        if (!FState.Enabled && FocusedPeer() == this) FocusedPeer() = nullptr;
        break;
      case TPeerChange::Checked:
        if (FControl->WindowKind() == TWindowKind::RadioButton)
          FState.Checked = static_cast<TRadioButton*>(FControl)->Checked();
        break;
      case TPeerChange::Items:
      case TPeerChange::ItemIndex:
        if (FControl->WindowKind() == TWindowKind::ComboBox) {
          const auto& box = static_cast<const TComboBox&>(*FControl);
          if (what == TPeerChange::Items) {
            FState.Items.clear();
            for (int i = 0; i < box.Items.Count(); ++i) FState.Items.push_back(box.Items.Strings(i));
          }
          FState.ItemIndex = box.ItemIndex();
        }
        break;
      default:
        break;
    }
  }
  void Invalidate() override {}
  void SetFocus() override {
    if (FControl && FState.Enabled) FocusedPeer() = this;
  }
  bool Focused() const override { return FocusedPeer() == this; }
  Headless::TPeerState Read() const {
    Headless::TPeerState state = FState;
    state.Enabled = FState.Enabled && !FDisabledByModal;
    state.Focused = FocusedPeer() == this;
    return state;
  }
  void Detach() override {
    FControl = nullptr;
    if (FocusedPeer() == this) FocusedPeer() = nullptr;
  }
  void* Handle() const override { return const_cast<THeadlessPeer*>(this); }
  TSize FrameExtent() const override { return TSize{Headless::FrameWidth, Headless::FrameHeight}; }

  void RunModal() override {
    auto& form = static_cast<TCustomForm&>(*FControl);
    // The program's other windows are disabled while this one is modal.
    std::vector<THeadlessPeer*> disabled;
    for (THeadlessPeer* other : FormPeers()) {
      if (other == this || !other->FState.Visible || other->FDisabledByModal) continue;
      other->FDisabledByModal = true;
      disabled.push_back(other);
    }
    THeadlessPeer* previousFocus = FocusedPeer();
    FState.Visible = true;
    if (TWinControl* first = form.InitialFocus()) first->SetFocus();
    struct TRestore {
      THeadlessPeer& Peer;
      std::vector<THeadlessPeer*>& Disabled;
      THeadlessPeer* Focus;
      ~TRestore() {
        Peer.FState.Visible = false;
        for (THeadlessPeer* other : Disabled) other->FDisabledByModal = false;
        FocusedPeer() = Focus;
      }
    } restore{*this, disabled, previousFocus};
    if (!Headless::OnShowModal) Fail(form, "was shown modally with no test hook set (Headless::OnShowModal)");
    // A copy: the hook may set another hook for a form it shows in turn.
    const auto hook = Headless::OnShowModal;
    hook(form);
    if (form.ModalResult() == ModalResults::None) Fail(form, "was left without a modal result by the test hook");
  }

  // Whether the window takes input: shown and not disabled by another
  // form's modal showing.
  bool TakesInput() const { return FState.Visible && !FDisabledByModal; }

 private:
  [[noreturn]] static void Fail(TCustomForm& form, const std::string& what) {
    const std::string message = "The form " + form.Name + " " + what;
    ScreenState().ModalErrors.push_back(message);
    throw EOSError(message);
  }

  TWinControl* FControl;
  bool FIsForm;
  Headless::TPeerState FState;
  bool FDisabledByModal = false;
};

THeadlessPeer* FormPeerOf(const TControl& control) {
  TCustomForm* form = control.ParentForm();
  return form ? static_cast<THeadlessPeer*>(form->FormPeer()) : nullptr;
}

std::string ColorText(TColor color) {
  if (color == clNone) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color));
  return text;
}

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

class THeadlessGraphic : public TGraphic {
 public:
  explicit THeadlessGraphic(TSize size) : FSize(size) {}
  TSize Size() const override { return FSize; }

 private:
  TSize FSize;
};

class TRecordingCanvas : public TCanvas {
 public:
  std::vector<std::string> Log;
  void FillRect(const TRect& rect, TColor color) override {
    Log.push_back("fill " + RectText(rect) + " " + ColorText(color));
  }
  void TextRect(const TRect& rect, const std::string& text, const TFont&, unsigned, TColor background) override {
    Log.push_back("text " + RectText(rect) + " '" + text + "' on " + ColorText(background));
  }
  void Rectangle(const TRect& rect, TColor pen, TColor brush) override {
    Log.push_back("rectangle " + RectText(rect) + " pen " + ColorText(pen) + " brush " + ColorText(brush));
  }
  void Draw(const TRect& rect, const TGraphic& graphic, TDrawMode mode) override {
    static const char* const modes[] = {"top-left", "center", "stretch"};
    Log.push_back("draw " + RectText(rect) + " " + std::to_string(graphic.Size().Width) + "x" +
                  std::to_string(graphic.Size().Height) + " " + modes[static_cast<int>(mode)]);
  }
};

// The characters a text shows: an accelerator's '&' is not shown, "&&"
// shows one '&'.
std::string ShownText(const std::string& text, unsigned format) {
  if (format & TextFormat::NoPrefix) return text;
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    shown += text[i];
  }
  return shown;
}

}  // namespace

std::unique_ptr<TWindowPeer> Platform::CreateWindowPeer(TWinControl& control) {
  return std::unique_ptr<TWindowPeer>(new THeadlessPeer(control));
}

std::unique_ptr<TFormPeer> Platform::CreateFormPeer(TCustomForm& form) {
  return std::unique_ptr<TFormPeer>(new THeadlessPeer(form));
}

TSize Platform::ScreenSize() { return ScreenState().Size; }
int Platform::ScreenPixelsPerInch() { return ScreenState().PixelsPerInch; }

int Platform::TextHeight(const TFont& font) {
  if (ScreenState().TextHeight > 0) return ScreenState().TextHeight;
  return font.Height < 0 ? -font.Height + 2 : font.Height;
}

TSize Platform::TextExtent(const TFont& font, const std::string& text, unsigned format, int maxWidth) {
  const int charWidth = (std::abs(font.Height) + 1) / 2;
  const int lineHeight = TextHeight(font);
  const std::string shown = ShownText(text, format);
  if (!(format & TextFormat::WordBreak) || maxWidth <= 0)
    return TSize{static_cast<int>(shown.size()) * charWidth, lineHeight};
  // Words go on a line while they fit; a word longer than a line is cut.
  const int perLine = std::max(1, maxWidth / std::max(1, charWidth));
  int lines = 1, column = 0, widest = 0;
  size_t pos = 0;
  while (pos < shown.size()) {
    size_t end = shown.find(' ', pos);
    if (end == std::string::npos) end = shown.size();
    const int word = static_cast<int>(end - pos);
    if (column > 0 && column + 1 + word > perLine) {
      ++lines;
      column = 0;
    }
    column += (column > 0 ? 1 : 0) + word;
    widest = std::max(widest, std::min(column, perLine));
    pos = end + 1;
  }
  return TSize{widest * charWidth, lines * lineHeight};
}

std::shared_ptr<TGraphic> Platform::LoadApplicationIcon() { return std::make_shared<THeadlessGraphic>(TSize{32, 32}); }

std::shared_ptr<TGraphic> Platform::CreatePicture(const TPictureFile& file) {
  return std::make_shared<THeadlessGraphic>(file.Size);
}

std::shared_ptr<TGraphic> Platform::LoadBitmapResource(const char* name) {
  // The bitmaps the program carries, at their sizes.
  static const struct {
    const char* Name;
    TSize Size;
  } resources[] = {{"GRADIENTLINE", {595, 4}}, {"XPTOP", {32, 32}}, {"XPBACKGROUND", {32, 32}}};
  for (const auto& resource : resources)
    if (std::string(name) == resource.Name) return std::make_shared<THeadlessGraphic>(resource.Size);
  throw EResNotFound(std::string("Resource ") + name + " not found");
}

namespace Headless {

std::function<void(TCustomForm& form)> OnShowModal;

void ResetForms() {
  TScreenState& screen = ScreenState();
  const int windows = screen.Windows;
  screen = TScreenState();
  screen.Windows = windows;  // windows still alive stay counted
  OnShowModal = nullptr;
}

void SetScreenSize(int width, int height) { ScreenState().Size = TSize{width, height}; }
void SetScreenPixelsPerInch(int pixelsPerInch) { ScreenState().PixelsPerInch = pixelsPerInch; }
void SetTextHeight(int height) { ScreenState().TextHeight = height; }
void SetWindowLimit(int windows) { ScreenState().WindowLimit = windows; }
int WindowCount() { return ScreenState().Windows; }
std::vector<std::string>& ModalErrors() { return ScreenState().ModalErrors; }

TPeerState Window(const TWinControl& control) {
  return control.Peer() ? static_cast<const THeadlessPeer*>(control.Peer())->Read() : TPeerState();
}

bool Click(TControl& control) {
  THeadlessPeer* form = FormPeerOf(control);
  if (!form || !form->TakesInput() || !control.Showing() || !control.Enabled()) return false;
  control.UserClick();
  return true;
}

bool PressKey(TCustomForm& form, uint16_t key) {
  auto* peer = static_cast<THeadlessPeer*>(form.FormPeer());
  if (!peer->TakesInput()) return false;
  if (!form.PreviewKey(key)) return true;
  if (key == VkReturn) form.PressEnter();
  if (key == VkEscape) form.PressEscape();
  return true;
}

bool CloseBox(TCustomForm& form) {
  auto* peer = static_cast<THeadlessPeer*>(form.FormPeer());
  if (!peer->TakesInput()) return false;
  form.Close();
  return true;
}

bool SelectItem(TComboBox& box, int index) {
  THeadlessPeer* form = FormPeerOf(box);
  if (!form || !form->TakesInput() || !box.Showing() || !box.Enabled() || index < 0 || index >= box.Items.Count())
    return false;
  box.SetItemIndex(index);
  return true;
}

bool Focus(TWinControl& control) {
  THeadlessPeer* form = FormPeerOf(control);
  if (!form || !form->TakesInput() || !control.Showing() || !control.Enabled() || !control.Peer()) return false;
  control.SetFocus();
  return true;
}

std::vector<std::string> Paint(TWinControl& control) {
  TRecordingCanvas canvas;
  control.PaintWindow(canvas, TRect{0, 0, control.ClientWidth(), control.ClientHeight()});
  return canvas.Log;
}

}  // namespace Headless
