#pragma once
// Shared set-up of the native tests of the menu program's spine: a fresh
// headless machine, empty singletons, and the action kinds registered at
// start-up kept across tests (freeing the repository would forget them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LoadLimits.h"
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
    SavedClasses = TPelmoraActionRepository::Instance()->ActionClasses;
    FreeAll();
    TPelmoraActionRepository::Instance()->ActionClasses = SavedClasses;
    Application = new TApplication();
    Application->Initialize();
    Screen = new TScreen();
  }
  void TearDown() override {
    delete Screen;
    Screen = nullptr;
    delete Application;
    Application = nullptr;
    FreeAll();
    TPelmoraActionRepository::Instance()->ActionClasses = SavedClasses;
  }
  // A fresh machine and fresh singletons, for each row of a table. The
  // program body frees the action repository, and with it the registered
  // kinds, so they are put back each time.
  void Restart() {
    Headless::Reset();
    AddProgramBitmaps();
    FreeAll();
    TPelmoraActionRepository::Instance()->ActionClasses = SavedClasses;
  }
  // The program's file carries the bitmaps the build makes for it.
  static void AddProgramBitmaps() {
    for (const auto& bitmap : ExpectedXPBitmaps::Pictures())
      Headless::AddBitmapResource(bitmap.ResourceName, bitmap.Width, bitmap.Height);
  }
  static void FreeAll() {
    TPelmora::FreeInstance();
    TPelmoraActionRepository::FreeInstance();
    TInstallerGroupRepository::FreeInstance();
    TStringPool::FreeInstance();
  }
  // Loads pool, groups and actions from text, as the run controller does.
  static TMemIniFile& LoadAll(const std::string& text) {
    TPelmora::Instance()->Settings.reset(new TMemIniFile(text));
    TMemIniFile& ini = *TPelmora::Instance()->Settings;
    TLoadBudget::Reset();
    TStringPool::Instance()->LoadFromIni(ini);
    TInstallerGroupRepository::Instance()->LoadFromIni(ini);
    TPelmoraActionRepository::Instance()->LoadFromIni(ini);
    return ini;
  }

  std::vector<TPelmoraActionRepository::TActionClassEntry> SavedClasses;
};
