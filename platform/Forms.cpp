// The portable part of forms: client size and frame, the modal show and its
// result, the dialog keys and scaling.
#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/StdCtrls.h"

// The peer is made here, but not the window. TWinControl owns the peer through SetPeer; FFormPeer
// is a plain pointer to the same object, taken before the move empties the local one. The initial
// bounds are exactly the frame, so the client area starts at 0 by 0.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner, TWindowKind::Form) {
  // A form is hidden until shown, and has its own font and colour.
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  std::unique_ptr<TFormPeer> peer = Platform::CreateFormPeer(*this);
  FFormPeer = peer.get();
  SetPeer(std::move(peer));
  FFrame = FFormPeer->FrameExtent();
  SetBoundsOnly(0, 0, FFrame.Width, FFrame.Height);
}

TCustomForm::~TCustomForm() = default;
TForm::~TForm() = default;

int TCustomForm::ClientWidth() const { return Width() - FFrame.Width; }
int TCustomForm::ClientHeight() const { return Height() - FFrame.Height; }

void TCustomForm::SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
void TCustomForm::SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
// The layout stores outer bounds, so a client size is turned into one by adding the peer's frame;
// ClientWidth and ClientHeight subtract the same frame.
void TCustomForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width + FFrame.Width, height + FFrame.Height);
}

void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  // Set before the handler runs, so neither a nested call nor one after a throwing handler fires
  // OnCreate again.
  FCreated = true;
  if (OnCreate) OnCreate(this);
}

int TCustomForm::ShowModal() {
  if (FModal || Visible()) throw EInvalidOperation("Cannot make a visible window modal");
  // Cleared before OnShow, so a result from an earlier showing is gone while one set by the
  // handler is kept. FModal is still false there, so Close called from OnShow does nothing.
  FModalResult = ModalResults::None;
  if (OnShow) OnShow(this);
  // Must precede the centring, which converts pixels with FScale: at 144 dpi a 1920 pixel wide
  // screen counts as 1280 units, and a form 300 wide gets left 490.
  TakeDisplayScale();
  if (Position == TPosition::ScreenCenter) {
    // Centred each time, and never with the caption off the screen; the
    // screen measured in the form's units.
    const TSize pixels = Platform::ScreenSize();
    const TSize screen{FScale.UnitsDown(pixels.Width), FScale.UnitsDown(pixels.Height)};
    const int left = (screen.Width - Width()) / 2, top = (screen.Height - Height()) / 2;
    SetBounds(left < 0 ? 0 : left, top < 0 ? 0 : top, Width(), Height());
  }
  FModal = true;
  FVisible = true;
  // Clears both flags on return and on any exception, so a failed showing does not block the next
  // one.
  struct TEnd {
    TCustomForm& Form;
    ~TEnd() {
      Form.FModal = false;
      Form.FVisible = false;
    }
  } end{*this};
  const TTaskbarEntry entry(Application ? Application->Handle() : nullptr);
  try {
    MakeWindows();
  } catch (const EOSError& e) {
    if (Application) Application->ShowUnhandledException(e);
    throw;
  }
  FFormPeer->RunModal();
  return FModalResult;
}

void TCustomForm::TakeDisplayScale() {
  if (FScaleTaken) return;
  // Marked even when the display reports no usable resolution; the scale then stays as it was.
  FScaleTaken = true;
  const int pixelsPerInch = Platform::DisplayPixelsPerInch();
  if (pixelsPerInch > 0) FScale.PixelsPerInch = pixelsPerInch;
}

namespace {
// Each made window of the tree takes its font and place at the new scale,
// a parent before its children.
void Rescale(TWinControl& control) {
  if (!control.HandleAllocated()) return;
  control.Peer()->Changed(TPeerChange::Font);
  control.Peer()->Changed(TPeerChange::Bounds);
  control.Peer()->Invalidate();
  for (TWinControl* child : control.TabList()) Rescale(*child);
}
}  // namespace

void TCustomForm::SetDisplayPixelsPerInch(int pixelsPerInch) {
  // Keeps a later TakeDisplayScale from overwriting the resolution given here.
  FScaleTaken = true;
  if (pixelsPerInch <= 0 || pixelsPerInch == FScale.PixelsPerInch) return;
  FScale.PixelsPerInch = pixelsPerInch;
  Rescale(*this);
}

void TCustomForm::Changed(TPeerChange what) {
  if (what != TPeerChange::Visible) TWinControl::Changed(what);
}

void TCustomForm::Close() {
  if (FModal) FModalResult = ModalResults::Cancel;
}

namespace {
// The focused control among the windowed descendants, or null.
TWinControl* FocusedIn(const TWinControl& parent) {
  for (TWinControl* child : parent.TabList()) {
    if (child->Focused()) return child;
    if (TWinControl* inner = FocusedIn(*child)) return inner;
  }
  return nullptr;
}

// Searches depth first in tab list order and stops at the first match, hidden or disabled buttons
// included.
template <class Pred>
TButton* FindButton(const TWinControl& parent, Pred pred) {
  for (TWinControl* child : parent.TabList()) {
    auto* button = child->WindowKind() == TWindowKind::Button ? static_cast<TButton*>(child) : nullptr;
    if (button && pred(*button)) return button;
    if (TButton* inner = FindButton(*child, pred)) return inner;
  }
  return nullptr;
}

TWinControl* FirstTabStop(const TWinControl& parent) {
  for (TWinControl* child : parent.TabList()) {
    // A hidden or disabled container rules out everything inside it.
    if (!child->Showing() || !child->Enabled()) continue;
    if (child->TabStop()) return child;
    if (TWinControl* inner = FirstTabStop(*child)) return inner;
  }
  return nullptr;
}
}  // namespace

void TCustomForm::PressEnter() {
  TWinControl* focused = FocusedIn(*this);
  // A focused button takes Enter even if another is the default.
  if (focused && focused->WindowKind() == TWindowKind::Button) {
    focused->UserClick();
    return;
  }
  if (TButton* button = FindButton(*this, [](const TButton& b) { return b.Default(); })) button->UserClick();
}

void TCustomForm::PressEscape() {
  if (TButton* button = FindButton(*this, [](const TButton& b) { return b.Cancel(); })) button->UserClick();
}

bool TCustomForm::PreviewKey(uint16_t& key) {
  if (!KeyPreview || !OnKeyDown) return true;
  try {
    OnKeyDown(this, key);
  } catch (const std::exception& e) {
    if (!Application) throw;
    Application->ShowException(e);
  }
  // The key is judged after a reported exception too: a handler that zeroed it before throwing has
  // still swallowed it.
  return key != 0;
}

bool TCustomForm::DescribeForScreenReader(const TWinControl&, TAccessibleInfo&) const { return false; }

TWinControl* TCustomForm::InitialFocus() const {
  if (ActiveControl && ActiveControl->Showing() && ActiveControl->Enabled()) return ActiveControl;
  return FirstTabStop(*this);
}

void TCustomForm::ScaleToScreen() {
  if (!Scaled) return;
  // The design's font keeps its point size on this screen.
  const int pixelsPerInch = Platform::ScreenPixelsPerInch();
  if (pixelsPerInch != DesignPixelsPerInch) {
    TFont font = Font();
    // For example, a height of 12 becomes 15 at 120 pixels per inch.
    font.Height = MulDivRounded(font.Height, pixelsPerInch, DesignPixelsPerInch);
    SetFont(font);
  }
  const int textHeight = Platform::TextHeight(Font());
  if (textHeight == DesignTextHeight || textHeight <= 0) return;
  // With a text height of 16, a client width of 300 becomes 369. Nothing guards against a second
  // call, which would scale the scaled layout again.
  const int clientWidth = MulDivRounded(ClientWidth(), textHeight, DesignTextHeight);
  const int clientHeight = MulDivRounded(ClientHeight(), textHeight, DesignTextHeight);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(textHeight, DesignTextHeight);
  // Only the client area is scaled; the frame is added at its own size.
  SetBoundsOnly(Left(), Top(), clientWidth + FFrame.Width, clientHeight + FFrame.Height);
}
