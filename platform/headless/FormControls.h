#pragma once
// Test controls of the headless forms. A window is a record that mirrors
// what its control told it; a test reads it back, acts as the user would
// (click, Enter, Esc, the close box) and ends modal showings.
//
// A form shown modally hands itself to OnShowModal, which stands for the
// whole modal loop: the test acts on the form there, and the form must have
// a modal result when the hook returns. A form left without one, or shown
// with no hook set, is an error (recorded in ModalErrors and raised from
// ShowModal), never a hang.
//
// Text is measured by a fixed rule: a line is |font height| + 2 pixels high
// (13 for the 8-point design font of -11), and every character shown (an
// accelerator's '&' is not) is (|font height| + 1) / 2 pixels wide, 6 for
// the design font.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FormDesign.h"
#include "platform/headless/PeerState.h"

namespace Headless {

// The screen: 1024 x 768 pixels at 96 dots per inch unless set.
void SetScreenSize(int width, int height);
void SetScreenPixelsPerInch(int pixelsPerInch);
// Every font's line height, as a screen whose fonts come out taller or
// shorter would give it; 0 returns to the rule above.
void SetTextHeight(int height);
// The display's own resolution, which a form applies to its windows when
// they are made (96 until set; Reset returns to it): the windows' records
// then hold pixels at that scale while the controls keep their units.
void SetDisplayPixelsPerInch(int pixelsPerInch);

// The outer size a dialog border adds to the client area.
constexpr int FrameWidth = 6;
constexpr int FrameHeight = 25;

// After this many more windows made the system refuses to make one; -1
// (the default) sets no limit. A window is made, and takes its share,
// when its form's windows are (Controls.h: at the first showing).
void SetWindowLimit(int windows);
// Windows existing now, made or still to be made (the controls' peers).
int WindowCount();

extern std::function<void(TCustomForm& form)> OnShowModal;
std::vector<std::string>& ModalErrors();

// What the platform shows for the control's window; read before the
// form's windows are made, it makes them, as asking for a handle does.
TPeerState Window(const TWinControl& control);
// The user clicks the control: false when it cannot be clicked (hidden,
// disabled, or on a form that is not showing or is disabled by another
// form's modal showing).
bool Click(TControl& control);
// Keys and the close box of a showing form; false when the form cannot
// take them (not showing, or disabled). A key pressed while the program
// waits (from Headless::OnProcessMessages) is applied, as on Windows, when
// that message processing takes it; elsewhere at once, as by the form's
// own loop.
bool PressKey(TCustomForm& form, uint16_t key);
bool CloseBox(TCustomForm& form);
// The user picks an entry of a combo box's list: false when the box
// cannot be used or has no such entry.
bool SelectItem(TComboBox& box, int index);
// The user moves the focus to the control (Tab or a click).
bool Focus(TWinControl& control);

// Internal to the headless machine: a message-processing call
// (TApplication::ProcessMessages) runs whileWaiting, where a test acts
// while the program waits, then applies the keys pressed meanwhile to
// their forms, as the form's own loop does.
void TakeKeys(const std::function<void()>& whileWaiting);

// Paints the control's window on a canvas that writes down what it draws,
// one line per call: "fill l,t,r,b color", "text l,t,r,b 'text' on color"
// ("on none" when transparent), "draw l,t,r,b WxH mode", "rectangle
// l,t,r,b pen color brush color" (none: clear).
//
// Pictures: a file is checked as on Windows (platform/Pictures.h) and then
// stands for a picture of the size its header gives; a bitmap resource is
// one the test added (Headless::AddBitmapResource), at the size it gave.
std::vector<std::string> Paint(TWinControl& control);

}  // namespace Headless
