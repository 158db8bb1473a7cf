// What PelmoraCheck --print tells the tools: the script the menu program
// reads, the actions it loads, and what kind of program each file is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../launcher/ProgramImage.h"
#include "checker/MediumPrint.h"

namespace fs = std::filesystem;

namespace {

struct TFile {
  std::string Name;  // in the medium folder
  std::string Bytes;
};

// A fresh folder holding the files.
fs::path Medium(const char* name, const std::vector<TFile>& files) {
  const fs::path folder = fs::path(::testing::TempDir()) / "pelmora-print" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const TFile& file : files) {
    fs::create_directories((folder / file.Name).parent_path());
    std::ofstream(folder / file.Name, std::ios::binary) << file.Bytes;
  }
  return folder;
}

std::string Ini(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(MediumPrintTest, ScriptIsTheOneTheMenuProgramReads) {
  struct TRow {
    const char* What;
    std::vector<std::string> Files;
    std::string Given;  // relative to the folder
    int Code;
    std::string Out;  // relative to the folder; or the end of the message
  };
  const std::vector<TRow> rows = {
      {"the .ini beside the program of its name, another .ini too",
       {"Setup.ini", "Setup.exe", "Other.ini"},
       "",
       0,
       "Setup.ini"},
      {"Pelmora.ini wins over the one beside a program",
       {"Setup.ini", "Setup.exe", "pelmora.INI"},
       "",
       0,
       "pelmora.INI"},
      {"the only .ini, whatever its name", {"Menu.ini", "Readme.txt"}, "", 0, "Menu.ini"},
      {"a file named directly", {"a.ini", "b.ini"}, "b.ini", 0, "b.ini"},
      {"two beside programs of their names", {"A.ini", "A.exe", "B.ini", "B.exe"}, "", 2, "name the one to check"},
      {"several, none beside a program", {"a.ini", "b.ini"}, "", 2, "name the one to check"},
      {"no .ini at all", {"Setup.exe"}, "", 2, "no configuration file (.ini) in the folder"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    std::vector<TFile> files;
    for (const std::string& name : row.Files) files.push_back({name, "[S]\r\n"});
    const fs::path folder = Medium("script", files);
    std::string out, err;
    const std::string given = row.Given.empty() ? folder.string() : (folder / row.Given).string();
    EXPECT_EQ(row.Code, PrintScript(given, out, err)) << err;
    if (row.Code == 0) {
      EXPECT_EQ((row.Given.empty() ? folder.string() + "/" + row.Out : given) + "\n", out);
    } else {
      EXPECT_EQ("", out);
      EXPECT_TRUE(err.size() >= row.Out.size() &&
                  err.compare(err.size() - row.Out.size(), row.Out.size(), row.Out) == 0)
          << "expected the message to end with \"" << row.Out << "\", got \"" << err << "\"";
    }
  }
}

// A question that ends the run either way.
std::vector<std::string> Question(const std::string& section, const std::string& name, const std::string& type) {
  return {"[PelmoraAction_" + section + "]",
          "Type=" + type,
          "Name=" + name,
          "Title=T",
          "Question=Q",
          "ActionIfYes=Exit",
          "ActionIfNo=Exit"};
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

TEST(MediumPrintTest, ActionsAreThoseTheProgramLoadsInItsOrder) {
  struct TRow {
    const char* What;
    std::string Script;
    int Code;
    std::string Out;  // or the end of the message
  };
  const std::vector<TRow> rows = {
      {"in the list's order, not the sections'; a section no line names is not loaded",
       Ini(Joined({{"[PelmoraMain]", "FirstAction=Second", "[PelmoraActionsList]", "A1=Two", "A2=One"},
                   Question("One", "First", "YesNoQuestion"),
                   Question("Two", "Second", "YesNoQuestion"),
                   Question("Unlisted", "Never", "YesNoQuestion")})),
       0, "Second\tYesNoQuestion\nFirst\tYesNoQuestion\n"},
      {"a type word in any letter case is listed as registered; an unknown one as a plain action",
       Ini(Joined({{"[PelmoraActionsList]", "A1=Q", "A2=P"},
                   Question("Q", "Q", "yesnoQUESTION"),
                   {"[PelmoraAction_P]", "Type=Bogus", "Name=P"}})),
       0, "Q\tYesNoQuestion\nP\t-\n"},
      {"two lines of one name both load the section of the first",
       Ini(Joined({{"[PelmoraActionsList]", "A1=Q", "A1=P"},
                   Question("Q", "Q", "YesNoQuestion"),
                   Question("P", "P", "YesNoQuestion")})),
       0, "Q\tYesNoQuestion\nQ\tYesNoQuestion\n"},
      {"a UTF-16 script: names as the program reads them, printed in UTF-8",
       std::string("\xFF\xFE", 2) +
           [] {
             std::string wide;
             for (char c :
                  Ini(Joined({{"[PelmoraActionsList]", "A1=Q"}, Question("Q", "Caf\xE9 \x80", "YesNoQuestion")})))
               // Latin-1 as it is; the euro sign's byte stands for U+20AC.
               wide += c == '\x80' ? std::string("\xAC\x20", 2) : std::string(1, c) + '\0';
             return wide;
           }(),
       0, "Caf\xC3\xA9 \xE2\x82\xAC\tYesNoQuestion\n"},
      {"a load the program refuses: no list, its message",
       Ini({"[PelmoraActionsList]", "A1=Menu", "[PelmoraAction_Menu]", "Type=InstallDialog", "Name=Menu",
            "GroupCount=20000"}),
       2,
       "the program refuses to load this medium: Action \"Menu\" has a GroupCount of 20000; at most 10000 "
       "groups are allowed"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    const fs::path folder = Medium("actions", {{"Pelmora.ini", row.Script}});
    std::string out, err;
    EXPECT_EQ(row.Code, PrintActions(folder.string(), out, err)) << err;
    if (row.Code != 0) {
      EXPECT_EQ("", out);
      EXPECT_NE(std::string::npos, err.find(row.Out)) << err;
    } else {
      EXPECT_EQ(row.Out, out);
    }
  }
}

TEST(MediumPrintTest, ActionsOfTheDemoMediumLoadWithItsPictures) {
  std::string out, err;
  EXPECT_EQ(0, PrintActions(PELMORA_DEMO_MEDIUM, out, err)) << err;
  EXPECT_EQ(
      "CheckInstalled\tDetectProgram\nAskAlreadyInstalled\tYesNoQuestion\nMenu\tInstallDialog\n"
      "AskBackToMenu\tYesNoQuestion\nMenuXP\tInstallDialogXP\nChooseMenu\tDetectProgram\n",
      out);
}

// A program image with a security directory entry, as signing tools leave it.
std::string Signed(TProgramImage image, bool pe32Plus) {
  const uint32_t directories = image.At.at("optional") + (pe32Plus ? 112 : 96);
  ImageBytes::Put32(image.Bytes, directories + 4 * 8, static_cast<uint32_t>(image.Bytes.size()));
  ImageBytes::Put32(image.Bytes, directories + 4 * 8 + 4, 0x1A8);
  return image.Bytes;
}

TEST(MediumPrintTest, ProgramsAreToldByTheirResourcesAndTheirSecurityDirectory) {
  const std::vector<TImageResource> mark = {{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"}};
  const std::vector<TImageResource> launcher = {{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"},
                                                {24, "1", 1033, "<assembly/>"},
                                                {10, "APPDATA", 0, "MZ the setup program"}};
  const std::vector<TImageResource> payloadOnly = {{10, "APPDATA", 0, "MZ the setup program"}};
  struct TRow {
    const char* What;
    std::string Bytes;
    std::string Line;  // before the path
  };
  const std::vector<TRow> rows = {
      {"a launcher with its setup program", ProgramImage(launcher).Bytes, "launcher\tunsigned"},
      {"a 64-bit launcher", ProgramImage(launcher, true).Bytes, "launcher\tunsigned"},
      {"a signed launcher", Signed(ProgramImage(launcher), false), "launcher\tsigned"},
      {"a signed 64-bit launcher", Signed(ProgramImage(launcher, true), true), "launcher\tsigned"},
      {"the mark without a setup program to start", ProgramImage(mark).Bytes, "program\tunsigned"},
      {"a payload without the mark", ProgramImage(payloadOnly).Bytes, "program\tunsigned"},
      {"a program without resources", ProgramImage({}).Bytes, "program\tunsigned"},
      {"a signed program", Signed(ProgramImage({}), false), "program\tsigned"},
      {"a program that merely names the launcher's resources in its bytes",
       ProgramImage({{10, "TEXT", 0, "QUELLONLAUNCHER APPDATA"}}).Bytes, "program\tunsigned"},
      {"a text", "QUELLONLAUNCHER APPDATA", "other\tunsigned"},
      {"headers cut short", ProgramImage(launcher).Bytes.substr(0, 0x90), "other\tunsigned"},
      {"an empty file", "", "other\tunsigned"},
  };
  std::vector<TFile> files;
  for (size_t i = 0; i < rows.size(); ++i) files.push_back({"file" + std::to_string(i) + ".exe", rows[i].Bytes});
  const fs::path folder = Medium("programs", files);
  std::vector<std::string> paths;
  std::string expected;
  for (size_t i = 0; i < rows.size(); ++i) {
    paths.push_back((folder / files[i].Name).string());
    std::string line, reason;
    EXPECT_TRUE(ProgramLine(paths.back(), line, reason)) << rows[i].What << ": " << reason;
    EXPECT_EQ(rows[i].Line + "\t" + paths.back(), line) << rows[i].What;
    expected += rows[i].Line + "\t" + paths.back() + "\n";
  }
  // All at once, one line each in the order given; what cannot be read
  // gets no line and a reason, and makes the exit code 2.
  std::string out, err;
  EXPECT_EQ(0, PrintPrograms(paths, out, err)) << err;
  EXPECT_EQ(expected, out);
  out.clear();
  paths.insert(paths.begin() + 1, (folder / "missing.exe").string());
  paths.push_back(folder.string());
  EXPECT_EQ(2, PrintPrograms(paths, out, err));
  EXPECT_EQ(expected, out);
  EXPECT_EQ(
      (folder / "missing.exe").string() + ": No such file or directory\n" + folder.string() + ": not a regular file\n",
      err);
}

}  // namespace
