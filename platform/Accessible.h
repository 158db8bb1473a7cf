#pragma once
// What a screen reader is told about the controls of a form where the
// system's own answer does not say enough. The system names a window by its
// text and its kind: a push button "Install", a list by its selected entry.
// A form with several alike controls, or with texts that have no window of
// their own, says more by overriding TCustomForm::DescribeForScreenReader
// (platform/Forms.h): a name that tells one "Install" from another, a
// description for the form (its texts that no window carries), or a window
// that stands for a link drawn in it.
//
// The platform asks the form each time a screen reader asks, so the answer
// follows the controls' texts; a form that does not implement it, or a
// control it does not describe, gets the system's answer.
#include <cstdint>
#include <string>

class TControl;
class TWinControl;

enum class TAccessibleRole : uint8_t {
  // The kind the system gives the window.
  Standard,
  // A link: its default action clicks Target.
  Link
};

struct TAccessibleInfo {
  // Empty: the system's name (the window's text without its '&').
  std::string Name;
  // Empty: none.
  std::string Description;
  TAccessibleRole Role = TAccessibleRole::Standard;
  // For a link: the control a screen reader's default action clicks.
  TControl* Target = nullptr;
};


// The text without the '&' marks of accelerators ("&&" stays one '&'), as
// the system names a window.
std::string WithoutAccelerators(const std::string& text);
