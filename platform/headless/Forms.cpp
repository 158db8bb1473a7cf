// The headless forms: windows are records that mirror their controls, and
// the modal loop is a hook of the test. Text, pictures and painting are
// headless/Graphics.cpp.
#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/MachineReset.h"

namespace {

struct TPendingKey {
  TCustomForm* Form;
  uint16_t Key;
};

struct TWindowsState {
  int WindowLimit = -1;
  int Windows = 0;
  std::vector<std::string> ModalErrors;
  // Message-processing calls running now, and the keys pressed during them.
  int WaitingLoops = 0;
  std::vector<TPendingKey> Keys;
};
TWindowsState& WindowsState() {
  static TWindowsState state;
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
    ++WindowsState().Windows;
    if (FIsForm) FormPeers().push_back(this);
  }
  ~THeadlessPeer() override {
    --WindowsState().Windows;
    if (FocusedPeer() == this) FocusedPeer() = nullptr;
    auto& forms = FormPeers();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }

  void MakeWindow() override {
    if (FMade || !FControl) return;
    TWindowsState& windows = WindowsState();
    if (windows.WindowLimit == 0) throw EOSError(WindowCreationError(*FControl, "Not enough quota is available"));
    if (windows.WindowLimit > 0) --windows.WindowLimit;
    FMade = true;
    for (TPeerChange what : {TPeerChange::Bounds, TPeerChange::Text, TPeerChange::Enabled}) Changed(what);
    // A form's window is made hidden; its modal showing shows it.
    if (!FIsForm) Changed(TPeerChange::Visible);
    if (FControl->WindowKind() == TWindowKind::RadioButton) Changed(TPeerChange::Checked);
    if (FControl->WindowKind() == TWindowKind::ComboBox) Changed(TPeerChange::Items);
  }

  void Changed(TPeerChange what) override {
    if (!FControl || !FMade) return;
    switch (what) {
      case TPeerChange::Bounds: {
        // The window is in pixels at its form's scale.
        const TDisplayScale scale = FControl->DisplayScale();
        FState.Bounds = FControl->ScaledBounds();
        FState.Client = TSize{scale.Pixels(FControl->ClientWidth()), scale.Pixels(FControl->ClientHeight())};
        break;
      }
      case TPeerChange::Text:
        FState.Text = FControl->Caption();
        break;
      case TPeerChange::Visible:
        FState.Visible = FControl->Visible();
        break;
      case TPeerChange::Enabled:
        FState.Enabled = FControl->Enabled();
        if (!FState.Enabled && FocusedPeer() == this) FocusedPeer() = nullptr;
        break;
      case TPeerChange::Checked:
        FState.Checked = static_cast<TRadioButton*>(FControl)->Checked();
        break;
      case TPeerChange::Items:
      case TPeerChange::ItemIndex: {
        const auto& box = static_cast<const TComboBox&>(*FControl);
        if (what == TPeerChange::Items) {
          FState.Items.clear();
          for (int i = 0; i < box.Items.Count(); ++i) FState.Items.push_back(box.Items.Strings(i));
        }
        FState.ItemIndex = box.ItemIndex();
        break;
      }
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
  void* Handle() const override { return FMade ? const_cast<THeadlessPeer*>(this) : nullptr; }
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
    WindowsState().ModalErrors.push_back(message);
    throw EOSError(message);
  }

  TWinControl* FControl;
  bool FIsForm;
  bool FMade = false;
  Headless::TPeerState FState;
  bool FDisabledByModal = false;
};

// The dialog keys of the headless forms: the key preview, then Enter and
// Esc (the headless forms have no Tab order or accelerators).
void ApplyDialogKey(TCustomForm& form, uint16_t key) {
  if (!form.PreviewKey(key)) return;
  if (key == VkReturn) form.PressEnter();
  if (key == VkEscape) form.PressEscape();
}

THeadlessPeer* FormPeerOf(const TControl& control) {
  TCustomForm* form = control.ParentForm();
  return form ? static_cast<THeadlessPeer*>(form->FormPeer()) : nullptr;
}

}  // namespace

std::unique_ptr<TWindowPeer> Platform::CreateWindowPeer(TWinControl& control) {
  return std::unique_ptr<TWindowPeer>(new THeadlessPeer(control));
}

std::unique_ptr<TFormPeer> Platform::CreateFormPeer(TCustomForm& form) {
  return std::unique_ptr<TFormPeer>(new THeadlessPeer(form));
}

namespace Headless {

std::function<void(TCustomForm& form)> OnShowModal;

void ResetForms() {
  TWindowsState& state = WindowsState();
  const int windows = state.Windows;
  state = TWindowsState();
  state.Windows = windows;  // windows still alive stay counted
  OnShowModal = nullptr;
}

void SetWindowLimit(int windows) { WindowsState().WindowLimit = windows; }
int WindowCount() { return WindowsState().Windows; }
std::vector<std::string>& ModalErrors() { return WindowsState().ModalErrors; }

TPeerState Window(const TWinControl& control) {
  // Read as the system's windows are, through the handle: asked for first,
  // it makes the form's windows.
  const auto* peer = static_cast<const THeadlessPeer*>(control.Handle());
  return peer ? peer->Read() : TPeerState();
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
  // Pressed while the program waits: the key waits in the queue for the
  // loop that takes it (TakeKeys).
  if (WindowsState().WaitingLoops > 0) {
    WindowsState().Keys.push_back({&form, key});
    return true;
  }
  ApplyDialogKey(form, key);
  return true;
}

void TakeKeys(const std::function<void()>& whileWaiting) {
  TWindowsState& state = WindowsState();
  ++state.WaitingLoops;
  struct TLeave {
    int& Loops;
    ~TLeave() { --Loops; }
  } leave{state.WaitingLoops};
  if (whileWaiting) whileWaiting();
  // As on Windows, the dialog keys and the key preview apply in this loop
  // as in the form's own; a form that stopped taking input drops its keys.
  std::vector<TPendingKey> keys;
  keys.swap(state.Keys);
  for (const TPendingKey& pending : keys) {
    auto* peer = static_cast<THeadlessPeer*>(pending.Form->FormPeer());
    if (peer && peer->TakesInput()) ApplyDialogKey(*pending.Form, pending.Key);
  }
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

}  // namespace Headless
