// When a form's windows are made, on both platforms alike: all of them at
// the first showing, none while the form is built, so that a window the
// system refuses is an error of that showing, reported and raised, naming
// the control; once they are made, a control placed on the form gets its
// window at once, and a refusal there is an error of SetParent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FormDesign.h"
#include "tests/contract/ContractFixture.h"

namespace {

class FormsContractWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsDriver::SetUp();
    Machine = MakeContractMachine();
  }
  void TearDown() override {
    Machine.reset();
    FormsDriver::TearDown();
  }

  // A form with one button; the system refuses every window after the
  // first `windows` more from the start.
  static std::unique_ptr<TForm> FormWithButton(int windows) {
    FormsDriver::RefuseWindowsAfter(windows);
    auto form = CreateForm<TForm>(nullptr);
    form->Name = "RefusingForm";
    form->SetClientSize(200, 80);
    auto* button = new TButton(form.get());
    button->Name = "OkBtn";
    button->SetBounds(10, 10, 75, 25);
    button->SetParent(form.get());
    button->ModalResult = ModalResults::Ok;
    return form;
  }

  static TButton& OkBtn(TForm& form) { return *static_cast<TButton*>(form.FindComponent("OkBtn")); }

  std::unique_ptr<TContractMachine> Machine;
};

TEST_F(FormsContractWindows, AWindowRefusedAtTheFirstShowingIsReportedAndRaisedNamingIt) {
  const struct {
    const char* what;
    int windows;  // made before the refusal
    const char* named;
  } cases[] = {
      {"the form's own window", 0, "Cannot create the window of RefusingForm: "},
      {"the window of a control on it", 1, "Cannot create the window of OkBtn of RefusingForm: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Machine.reset();
    Machine = MakeContractMachine();
    // Built without a window: nothing is refused yet.
    std::unique_ptr<TForm> form;
    ASSERT_NO_THROW(form = FormWithButton(c.windows));
    std::string raised;
    try {
      FormsDriver::ShowModal(*form, {[&] { FormsDriver::Click(OkBtn(*form)); }});
      ADD_FAILURE() << "expected EOSError";
    } catch (const EOSError& e) {
      raised = e.Message();
    }
    EXPECT_NE(raised.find(c.named), std::string::npos) << "raised: \"" << raised << "\"";
    EXPECT_FALSE(form->Modal()) << "the showing has ended";
    const std::vector<TSeenBox> boxes = Machine->SeenBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the report of errors nobody catches";
    EXPECT_NE(boxes[0].Text.find("EOSError"), std::string::npos) << "names the error's class: " << boxes[0].Text;
    EXPECT_NE(boxes[0].Text.find(c.named), std::string::npos) << "names the window: " << boxes[0].Text;
    FormsDriver::RefuseWindowsAfter(-1);
  }
}

TEST_F(FormsContractWindows, OnAFormWhoseWindowsAreMadeAControlGetsItsWindowAtOnce) {
  auto form = FormWithButton(-1);
  const int result = FormsDriver::ShowModal(*form, {[&] { FormsDriver::Click(OkBtn(*form)); }});
  EXPECT_EQ(result, ModalResults::Ok);
  FormsDriver::RefuseWindowsAfter(0);
  TRadioButton row(nullptr);
  row.Name = "ExtraRb";
  try {
    row.SetParent(form.get());
    ADD_FAILURE() << "expected EOSError";
  } catch (const EOSError& e) {
    EXPECT_NE(e.Message().find("Cannot create the window of ExtraRb of RefusingForm: "), std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(row.Parent(), nullptr) << "the control stays off the form";
  EXPECT_EQ(form->TabList().size(), 1u);
  EXPECT_TRUE(Machine->SeenBoxes().empty()) << "the caller's error: no report of its own";
}

}  // namespace
