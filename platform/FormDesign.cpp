// Building forms and frames from their layout tables.
#include "platform/FormDesign.h"

#include "platform/Exceptions.h"

namespace FormsDetail {
// Turns constant layout tables into live controls. LoadLayout first sets up the form or frame
// itself, then LoadControls walks the rows: each row's Create calls one of the makers here and
// fills the owner's field, and the row's properties, handler and parent follow. The row order
// matters, because a parent is looked up by name among the controls already made.
template <>
TControl* New<TButton>(TComponent& owner) {
  return new TButton(&owner);
}
// CreateInField casts the result to the field's type unchecked, so a maker must return exactly the
// class it is specialised for.
template <>
TControl* New<TRadioButton>(TComponent& owner) {
  return new TRadioButton(&owner);
}
template <>
TControl* New<TComboBox>(TComponent& owner) {
  return new TComboBox(&owner);
}
template <>
TControl* New<TPanel>(TComponent& owner) {
  return new TPanel(&owner);
}
template <>
TControl* New<TLabel>(TComponent& owner) {
  return new TLabel(&owner);
}
template <>
TControl* New<TImage>(TComponent& owner) {
  return new TImage(&owner);
}
template <>
TControl* New<TShape>(TComponent& owner) {
  return new TShape(&owner);
}
}  // namespace FormsDetail

namespace {
// The rows of a table, made in order and placed on the container (a form
// or a frame) that owns them.
void LoadControls(TWinControl& owner, const char* designName, const TControlDesign* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TControlDesign& row = rows[i];
    TControl* control = row.Create(owner);
    control->Name = row.Name;
    // Kind-specific switches first: a label that does not size itself must
    // not size itself to its font on the way.
    if (control->IsWindowed() && static_cast<TWinControl*>(control)->WindowKind() == TWindowKind::Button) {
      auto* button = static_cast<TButton*>(control);
      button->SetDefault(row.Flags & DesignFlags::Default);
      button->SetCancel(row.Flags & DesignFlags::Cancel);
      button->ModalResult = row.Result;
    }
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      // Labels size themselves unless the row says NoAutoSize, while images below do so only when
      // the row says AutoSize.
      label->SetAutoSize(!(row.Flags & DesignFlags::NoAutoSize));
      label->SetTransparent(row.Flags & DesignFlags::Transparent);
      label->SetWordWrap(row.Flags & DesignFlags::WordWrap);
    }
    if (auto* image = dynamic_cast<TImage*>(control)) {
      image->SetStretch(row.Flags & DesignFlags::Stretch);
      image->SetCenter(row.Flags & DesignFlags::Center);
      image->SetAutoSize(row.Flags & DesignFlags::AutoSize);
    }
    if (auto* shape = dynamic_cast<TShape*>(control)) {
      // With clNone the shape keeps its own defaults, a black pen and a white brush.
      if (row.Pen != clNone) shape->SetPenColor(row.Pen);
      if (row.Color != clNone) shape->SetBrushColor(row.Color);
      shape->SetClearPen(row.Flags & DesignFlags::ClearPen);
      shape->SetClearBrush(row.Flags & DesignFlags::ClearBrush);
    }
    // An image has no picture yet, so even with AutoSize it holds the table's size until one is
    // set.
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    control->SetAnchors(row.Anchors);
    control->SetAlign(row.Align);
    if (row.Color != clNone) control->SetColor(row.Color);
    if (row.Font) control->SetFont(*row.Font);
    control->SetCursor(row.Cursor);
    if (row.Flags & DesignFlags::Invisible) control->SetVisible(false);
    if (row.Flags & DesignFlags::Disabled) control->SetEnabled(false);
    // The object is stored as a TComponent pointer because TDesignMethod::Call casts the void
    // pointer back through that type; a pointer to another base could hold a different address.
    if (row.Click) control->OnClick = TNotifyEvent{static_cast<TComponent*>(&owner), row.Click};
    TWinControl* parent = &owner;
    if (row.ParentName) {
      // The parent's row must stand above this one: a row with In("Box") finds Box only once that
      // control has been made and named. A missing name or a control without a window, such as a
      // label, raises the error below.
      auto* named = static_cast<TControl*>(owner.FindComponent(row.ParentName));
      parent = named && named->IsWindowed() ? static_cast<TWinControl*>(named) : nullptr;
      if (!parent) throw EInvalidOperation(std::string("Layout of ") + designName + ": no parent " + row.ParentName);
    }
    control->SetParent(parent);
    // Comes after SetParent, since a tab order counts among the children of one parent. Graphic
    // controls ignore the number.
    if (row.TabOrder >= 0)
      if (control->IsWindowed()) static_cast<TWinControl*>(control)->SetTabOrder(row.TabOrder);
  }
}
}  // namespace

// Hides the frame before any control is placed on it, and keeps its present left and top, as the
// design holds only a size. Unlike a form, it is not scaled here.
void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign* rows, size_t count) {
  frame.Name = design.Name;
  frame.SetVisible(false);
  frame.SetBounds(frame.Left(), frame.Top(), design.Width, design.Height);
  LoadControls(frame, design.Name, rows, count);
}

void LoadLayout(TCustomForm& form, const TFormDesign& design, const TControlDesign* rows, size_t count) {
  form.Name = design.Name;
  form.BorderStyle = design.Border;
  form.Position = design.Position;
  form.Scaled = design.Scaled;
  form.KeyPreview = design.KeyPreview;
  form.SetColor(design.Color);
  form.SetFont(design.Font);
  form.SetClientSize(design.ClientWidth, design.ClientHeight);
  // The table's handlers are the form's methods, given the form as the
  // component it is (see FormsDetail::TDesignMethod).
  TComponent* self = &form;
  // An event the design leaves out keeps whatever handler the form already has.
  if (design.Create) form.OnCreate = TNotifyEvent{self, design.Create};
  if (design.Show) form.OnShow = TNotifyEvent{self, design.Show};
  if (design.KeyDown) form.OnKeyDown = TKeyEvent{self, design.KeyDown};

  LoadControls(form, design.Name, rows, count);
  // Scaling waits until the rows are placed, so that it finds the controls with their design
  // bounds.
  form.ScaleToScreen();
  if (design.ActiveControl) {
    auto* named = static_cast<TControl*>(form.FindComponent(design.ActiveControl));
    // An unknown name or a control without a window leaves no active control, where a wrong parent
    // name raises an exception.
    form.ActiveControl = named && named->IsWindowed() ? static_cast<TWinControl*>(named) : nullptr;
  }
}
