// The menu program's manifest as the build makes it, for the shipped 32-bit
// program (X86) and the x86_64 test build (amd64): the identity and the
// common-controls dependency exactly as they always were, the user's own
// rights (asInvoker, so that installer detection never elevates a copy
// named Setup.exe), the systems it supports, its awareness of the screen's
// scale, and XML that holds together.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TElement {
  std::string Path;        // "assembly/trustInfo/security/..."
  std::string Attributes;  // as written, blanks made single
  std::string Text;        // the text up to the next tag
};

std::string Single(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The elements in document order; a tag that does not close what is open,
// an element left open or text outside tags where none belongs fails the
// test.
std::vector<TElement> Elements(const std::string& xml) {
  std::vector<TElement> elements;
  std::vector<std::string> open;
  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string::npos) {
    if (xml.compare(at, 4, "<!--") == 0) {
      const size_t end = xml.find("-->", at);
      EXPECT_NE(std::string::npos, end) << "a comment left open";
      if (end == std::string::npos) break;
      at = end + 3;
      continue;
    }
    const size_t end = xml.find('>', at);
    EXPECT_NE(std::string::npos, end) << "a tag left open";
    if (end == std::string::npos) break;
    std::string tag = xml.substr(at + 1, end - at - 1);
    const size_t next = xml.find('<', end);
    const std::string text = Single(xml.substr(end + 1, next == std::string::npos ? next : next - end - 1));
    at = end + 1;
    if (tag[0] == '?') continue;
    if (tag[0] == '/') {
      EXPECT_FALSE(open.empty()) << "</" << tag << "> closes nothing";
      if (open.empty()) break;
      EXPECT_EQ(open.back(), tag.substr(1));
      open.pop_back();
      continue;
    }
    const bool closed = tag.back() == '/';
    if (closed) tag.pop_back();
    tag = Single(tag);
    const size_t blank = tag.find(' ');
    const std::string name = tag.substr(0, blank);
    std::string path;
    for (const std::string& outer : open) path += outer + "/";
    elements.push_back({path + name, blank == std::string::npos ? "" : tag.substr(blank + 1), text});
    if (!closed) open.push_back(name);
  }
  EXPECT_TRUE(open.empty()) << "left open: " << (open.empty() ? "" : open.back());
  return elements;
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(PelmoraManifest, IdentityControlsRightsAndSystemsForEachArchitecture) {
  struct TBuild {
    const char* Path;
    std::string Arch;
  };
  const TBuild builds[] = {{PELMORA_MANIFEST_X86, "X86"}, {PELMORA_MANIFEST_AMD64, "amd64"}};
  for (const TBuild& build : builds) {
    SCOPED_TRACE(build.Path);
    const std::vector<TElement> elements = Elements(ReadAll(build.Path));
    struct TExpected {
      std::string Path, Attributes, Text;
    };
    const std::string dependency = "assembly/dependency/dependentAssembly/assemblyIdentity";
    const std::string os = "assembly/compatibility/application/supportedOS";
    const TExpected expected[] = {
        {"assembly", "xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"", ""},
        {"assembly/assemblyIdentity",
         "version=\"1.0.0.0\" processorArchitecture=\"" + build.Arch + "\" name=\"Quellon.Pelmora\" type=\"win32\"",
         ""},
        {"assembly/description", "", "Pelmora"},
        {dependency,
         "type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"" +
             build.Arch + "\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
         ""},
        {"assembly/trustInfo", "xmlns=\"urn:schemas-microsoft-com:asm.v3\"", ""},
        {"assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel",
         "level=\"asInvoker\" uiAccess=\"false\"", ""},
        // Laid out for the screen's scale by the program itself: per monitor
        // (v2, else v1) where Windows offers it, system-wide before.
        {"assembly/application", "xmlns=\"urn:schemas-microsoft-com:asm.v3\"", ""},
        {"assembly/application/windowsSettings/dpiAware",
         "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"", "true/pm"},
        {"assembly/application/windowsSettings/dpiAwareness",
         "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"", "PerMonitorV2, PerMonitor"},
        {"assembly/compatibility", "xmlns=\"urn:schemas-microsoft-com:compatibility.v1\"", ""},
        {os, "Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"", ""},  // Vista
        {os, "Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"", ""},  // 7
        {os, "Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"", ""},  // 8
        {os, "Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"", ""},  // 8.1
        {os, "Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"", ""},  // 10 and 11
    };
    for (const TExpected& want : expected) {
      int found = 0;
      for (const TElement& element : elements)
        if (element.Path == want.Path && element.Attributes == want.Attributes && element.Text == want.Text) ++found;
      EXPECT_EQ(1, found) << want.Path << " " << want.Attributes;
    }
    // One identity of the program, one dependency, one level: a second one
    // would make the system refuse the manifest, or pick one.
    for (const std::string& single :
         {std::string("assembly/assemblyIdentity"), dependency,
          std::string("assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel")}) {
      int count = 0;
      for (const TElement& element : elements) count += element.Path == single;
      EXPECT_EQ(1, count) << single;
    }
    for (const TElement& element : elements)
      EXPECT_EQ(std::string::npos, element.Attributes.find("@")) << "not configured: " << element.Attributes;
  }
}

}  // namespace
