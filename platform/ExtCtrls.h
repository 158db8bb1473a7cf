#pragma once
// The extra controls (the component library's ExtCtrls unit): images,
// shapes, panels and frames.
#include <string>

#include "platform/Controls.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& picture);
  // The program's own icon.
  void LoadApplicationIcon();
  // A picture file, its kind by its extension (platform/Pictures.h);
  // EInvalidGraphic naming the file when it cannot be loaded, and the
  // image keeps what it showed.
  void LoadFromFile(const std::string& path);
  // A bitmap resource of the program; EResNotFound when it is missing.
  void LoadFromResourceName(const char* name);
  // Takes the size of its picture whenever the picture changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  void Paint(TCanvas& canvas) override;

 private:
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
};

// A rectangle, filled with its brush and outlined in its pen, each of
// which may be clear. A shape one pixel wide or high draws a line.
class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);
  ~TShape() override;
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor color);
  bool ClearPen() const { return FClearPen; }
  void SetClearPen(bool value);
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor color);
  bool ClearBrush() const { return FClearBrush; }
  void SetClearBrush(bool value);
  void Paint(TCanvas& canvas) override;

 private:
  TColor FPenColor = clBlack;
  TColor FBrushColor = clWhite;
  bool FClearPen = false;
  bool FClearBrush = false;
};

// A plain window that holds controls and paints its graphic children on
// its colour; it draws no bevel.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);
  ~TPanel() override;
};

// A frame: a panel of controls designed on its own, with a layout table of
// its own (LoadLayout in FormDesign.h), that a form places on itself at run
// time. It owns the controls of its table, is hidden until its owner shows
// it, and takes its parent's font and colour. Frames are not scaled: the
// forms that hold them are designed unscaled, and their run-time numbers
// assume it.
using TFrame = TPanel;
