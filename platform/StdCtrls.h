#pragma once
// The standard controls (the component library's StdCtrls unit): push
// buttons, radio buttons, labels and drop-down lists.
#include <string>
#include <vector>

#include "platform/Controls.h"

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;
  // Enter presses the default button, Esc the cancel button.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  // When not None, a click sets it as its form's modal result.
  int ModalResult = ModalResults::None;
  void Click() override;

 private:
  bool FDefault = false;
  bool FCancel = false;
};

// Radio buttons with the same parent form one exclusive choice.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* owner);
  ~TRadioButton() override;
  bool Checked() const { return FChecked; }
  // Checking a button unchecks its siblings, makes it the group's tab stop
  // and, when it was not checked before, runs its OnClick.
  void SetChecked(bool value);

 protected:
  void DoUserClick() override;

 private:
  bool FChecked = false;
};

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;
  // Sizes itself to its text in its font (the width; with WordWrap only
  // the height). A label that sizes itself keeps that size when anchors
  // would stretch it.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  void Paint(TCanvas& canvas) override;
  void ChangeScale(int m, int d) override;

 protected:
  void FontChanged() override;
  void TextChanged() override;

 private:
  void AdjustBounds();
  unsigned TextFlags() const;
  bool FTransparent = false;
  bool FWordWrap = false;
};

class TComboBox;

// The entries of a combo box's list. Between BeginUpdate and EndUpdate the
// window is told nothing; EndUpdate gives it the whole list at once.
class TComboItems {
 public:
  explicit TComboItems(TComboBox& box) : FBox(box) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Strings(int index) const { return FItems[static_cast<size_t>(index)]; }
  void Add(const std::string& text);
  // No entries, and no selection.
  void Clear();
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();

 private:
  void Changed();
  TComboBox& FBox;
  std::vector<std::string> FItems;
  int FUpdating = 0;
};

// A drop-down list: the user picks an entry and cannot type.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  TComboItems Items{*this};
  // The selected entry, -1 for none; an index outside the list selects
  // none.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  // The height of an entry in the dropped-down list.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  // How many entries the dropped-down list shows before it scrolls.
  static constexpr int DropDownCount = 8;

 private:
  friend class TComboItems;
  int FItemIndex = -1;
  int FItemHeight = 13;
};
