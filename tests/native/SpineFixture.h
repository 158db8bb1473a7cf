#pragma once
// Shared set-up of the native tests of the menu program's spine: a fresh
// headless machine, empty singletons, and the registered action kinds as
// the program starts with them (a test may register or replace kinds of its
// own; they are put back after it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "engine/StringPool.h"
#include "menus/InstallerGroups.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/shared/ExpectedXPBitmaps.h"

class SpineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Headless::Reset();
    AddProgramBitmaps();
    SavedClasses = TPelmoraActionRepository::ActionClasses();
    TPelmora::FreeAll();
    Application = new TApplication();
    Application->Initialize();
    Screen = new TScreen();
  }
  void TearDown() override {
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
    TPelmora::FreeAll();
    TPelmoraActionRepository::ActionClasses() = SavedClasses;
  }
  // A fresh machine and fresh singletons, for each row of a table.
  void Restart() {
    Headless::Reset();
    AddProgramBitmaps();
    TPelmora::FreeAll();
  }
  // The program's file carries the bitmaps the build makes for it.
  static void AddProgramBitmaps() {
    for (const auto& bitmap : ExpectedXPBitmaps::Pictures())
      Headless::AddBitmapResource(bitmap.ResourceName, bitmap.Width, bitmap.Height);
  }
  // Loads pool, groups and actions from text, as the run controller does.
  static TMemIniFile& LoadAll(const std::string& text) {
    TPelmora::Instance()->LoadScript(std::unique_ptr<TMemIniFile>(new TMemIniFile(text)));
    return *TPelmora::Instance()->Settings;
  }

  std::vector<TPelmoraActionRepository::TActionClassEntry> SavedClasses;
};
