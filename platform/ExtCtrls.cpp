// The extra controls: images and the pictures they show, shapes, panels.
#include "platform/ExtCtrls.h"

#include "platform/Pictures.h"

// Images and shapes keep their look in fields: a setter stores its value and reports the kind of
// change through Changed, and Paint draws from the fields alone. Each way of loading a picture
// ends in SetPicture, which also fits the control to it.
TImage::~TImage() = default;
TShape::~TShape() = default;
TPanel::~TPanel() = default;

// ---- TImage --------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {}

void TImage::SetPicture(const TPicture& picture) {
  FPicture = picture;
  // An empty picture leaves the bounds as they were.
  if (FAutoSize && !picture.Empty()) SetBounds(Left(), Top(), picture.Size().Width, picture.Size().Height);
  Changed(TPeerChange::Picture);
}

void TImage::LoadApplicationIcon() { SetPicture(TPicture(Platform::LoadApplicationIcon())); }

void TImage::LoadFromFile(const std::string& path) {
  // The file is read and decoded before SetPicture runs, so an exception leaves FPicture
  // untouched.
  SetPicture(TPicture(Platform::CreatePicture(ReadPictureFile(path))));
}

void TImage::LoadFromResourceName(const char* name) { SetPicture(TPicture(Platform::LoadBitmapResource(name))); }

void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  // Setting the same picture again applies the new setting at once; switching it off keeps the
  // present size.
  SetPicture(FPicture);
}

void TImage::SetStretch(bool value) {
  FStretch = value;
  Changed(TPeerChange::Picture);
}

void TImage::SetCenter(bool value) {
  FCenter = value;
  Changed(TPeerChange::Picture);
}

void TImage::Paint(TCanvas& canvas) {
  if (FPicture.Empty()) return;
  // Stretch wins when both flags are set.
  const TDrawMode mode = FStretch ? TDrawMode::Stretch : FCenter ? TDrawMode::Center : TDrawMode::TopLeft;
  canvas.Draw(BoundsRect(), *FPicture.Graphic(), mode);
}

// ---- TShape, TPanel ------------------------------------------------------

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {}

void TShape::SetPenColor(TColor color) {
  FPenColor = color;
  Changed(TPeerChange::Color);
}

void TShape::SetClearPen(bool value) {
  FClearPen = value;
  Changed(TPeerChange::Color);
}

void TShape::SetBrushColor(TColor color) {
  FBrushColor = color;
  Changed(TPeerChange::Color);
}

void TShape::SetClearBrush(bool value) {
  FClearBrush = value;
  Changed(TPeerChange::Color);
}

void TShape::Paint(TCanvas& canvas) {
  // The clear flags override the stored colours without erasing them, so unsetting a flag brings
  // the colour back.
  canvas.Rectangle(BoundsRect(), FClearPen ? clNone : FPenColor, FClearBrush ? clNone : FBrushColor);
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner, TWindowKind::Panel) {}
