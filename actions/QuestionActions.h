#pragma once
// Question actions: a system message box whose answer picks the next action.
// TAskQuestionAction shows the box; its subclasses choose the buttons and
// map the answer. "YesNoQuestion" is the one kind of them.
#include <cstdint>
#include <string>

#include "engine/PelmoraActions.h"

class TAskQuestionAction : public TPelmoraAction {
 public:
  void Execute(std::string& nextAction) override;
  // Reads "Question" and "Title" as string names and keeps their texts.
  void LoadFromSection(const TSectionValues& section) override;

  virtual uint32_t GetMessageBoxFlags() = 0;
  virtual void AnswerToNextAction(int answer, std::string& nextAction) = 0;

  std::string Question;  // the text, looked up once at load
  std::string Title;     // the caption, looked up once at load

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t { QuestionKey, TitleKey };
  static const TScriptKeys Keys;
};

class TAskYesNoQuestionAction : public TAskQuestionAction {
 public:
  ~TAskYesNoQuestionAction() override;
  void LoadFromSection(const TSectionValues& section) override;
  // MB_YESNO | MB_ICONQUESTION.
  uint32_t GetMessageBoxFlags() override;
  // IDYES leads to ActionIfYes, any other answer to ActionIfNo.
  void AnswerToNextAction(int answer, std::string& nextAction) override;

  std::string ActionIfYes;
  std::string ActionIfNo;

  // The keys of its section besides those of every question (places in
  // Keys).
  enum : uint8_t { ActionIfYesKey, ActionIfNoKey };
  static const TScriptKeys Keys;
};
