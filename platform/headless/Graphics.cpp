// The headless screen's graphics: text measured by a fixed rule, pictures
// that are only their sizes, the program's bitmap resources as the test
// gives them, and a canvas that writes down what is painted.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/UnicodeText.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/Headless.h"
#include "platform/headless/MachineReset.h"

namespace {

// Answers the platform's screen, text-measuring and picture calls from one shared record that
// tests fill. Measuring derives sizes from the font's height alone, so layouts come out the same
// on any machine. Pictures and bitmap resources become graphics that hold a size and no pixels.
// Painting hands a control a canvas that turns each call into a line of text, built by the small
// formatting helpers, and returns those lines. Sizes, text height and bitmaps must be set before
// the code that reads them runs, since each call reads the record as it then stands.
struct TScreenState {
  TSize Size{1024, 768};
  int PixelsPerInch = 96;
  int TextHeight = 0;
  // The program's bitmap resources: name and size.
  std::vector<std::pair<std::string, TSize>> Bitmaps;
};
TScreenState& ScreenState() {
  static TScreenState state;
  return state;
}

std::string ColorText(TColor color) {
  if (color == clNone) return "none";
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color));
  return text;
}

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

class THeadlessGraphic : public TGraphic {
 public:
  explicit THeadlessGraphic(TSize size) : FSize(size) {}
  TSize Size() const override { return FSize; }

 private:
  TSize FSize;
};

class TRecordingCanvas : public TCanvas {
 public:
  std::vector<std::string> Log;
  void FillRect(const TRect& rect, TColor color) override {
    Log.push_back("fill " + RectText(rect) + " " + ColorText(color));
  }
  // The text is logged as passed, '&' marks included and unwrapped; font and format leave no trace
  // in the log.
  void TextRect(const TRect& rect, const std::string& text, const TFont&, unsigned, TColor background) override {
    Log.push_back("text " + RectText(rect) + " '" + text + "' on " + ColorText(background));
  }
  void Rectangle(const TRect& rect, TColor pen, TColor brush) override {
    Log.push_back("rectangle " + RectText(rect) + " pen " + ColorText(pen) + " brush " + ColorText(brush));
  }
  void Draw(const TRect& rect, const TGraphic& graphic, TDrawMode mode) override {
    // Indexed by the value of TDrawMode, so the order here must stay that of the enum.
    static const char* const modes[] = {"top-left", "center", "stretch"};
    Log.push_back("draw " + RectText(rect) + " " + std::to_string(graphic.Size().Width) + "x" +
                  std::to_string(graphic.Size().Height) + " " + modes[static_cast<int>(mode)]);
  }
};

// The characters a text shows: an accelerator's '&' is not shown, "&&"
// shows one '&'.
std::string ShownText(const std::string& text, unsigned format) {
  if (format & TextFormat::NoPrefix) return text;
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // Steps onto the character after the '&' and adds that one, so "&File" gives "File" and "A&&B"
    // gives "A&B". An '&' at the very end has nothing to mark and is dropped.
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    shown += text[i];
  }
  return shown;
}

}  // namespace

TSize Platform::ScreenSize() { return ScreenState().Size; }
int Platform::ScreenPixelsPerInch() { return ScreenState().PixelsPerInch; }

int Platform::TextHeight(const TFont& font) {
  // Replaces the height only; TextExtent still takes character widths from the font.
  if (ScreenState().TextHeight > 0) return ScreenState().TextHeight;
  return font.Height < 0 ? -font.Height + 2 : font.Height;
}

TSize Platform::TextExtent(const TFont& font, const std::string& text, unsigned format, int maxWidth) {
  const int charWidth = (std::abs(font.Height) + 1) / 2;
  const int lineHeight = TextHeight(font);
  const std::string shown = ShownText(text, format);
  if (!(format & TextFormat::WordBreak) || maxWidth <= 0)
    return TSize{static_cast<int>(Platform::Utf8Length(shown)) * charWidth, lineHeight};
  // Words go on a line while they fit; a word longer than a line is cut.
  const int perLine = std::max(1, maxWidth / std::max(1, charWidth));
  int lines = 1, column = 0, widest = 0;
  size_t pos = 0;
  while (pos < shown.size()) {
    size_t end = shown.find(' ', pos);
    if (end == std::string::npos) end = shown.size();
    // Characters, not bytes: a letter of UTF-8 takes up to four.
    const int word = static_cast<int>(Platform::Utf8Length(std::string_view(shown).substr(pos, end - pos)));
    // The 1 is the space before the word. With 10 characters to a line, "hello big world" puts
    // "hello big" (9) on the first line; "world" would make 15, so it starts a second. At font
    // height -11 that gives 54 by 26 pixels.
    if (column > 0 && column + 1 + word > perLine) {
      ++lines;
      column = 0;
    }
    column += (column > 0 ? 1 : 0) + word;
    // An overlong word adds no lines; its width is capped at the full line.
    widest = std::max(widest, std::min(column, perLine));
    pos = end + 1;
  }
  return TSize{widest * charWidth, lines * lineHeight};
}

std::shared_ptr<TGraphic> Platform::LoadApplicationIcon() { return std::make_shared<THeadlessGraphic>(TSize{32, 32}); }

std::shared_ptr<TGraphic> Platform::CreatePicture(const TPictureFile& file) {
  return std::make_shared<THeadlessGraphic>(file.Size);
}

std::shared_ptr<TGraphic> Platform::LoadBitmapResource(const char* name) {
  // Names must match exactly, case included.
  for (const auto& bitmap : ScreenState().Bitmaps)
    if (bitmap.first == name) return std::make_shared<THeadlessGraphic>(bitmap.second);
  throw EResNotFound(std::string("Resource ") + name + " not found");
}

namespace Headless {

void ResetGraphics() { ScreenState() = TScreenState(); }

void SetScreenSize(int width, int height) { ScreenState().Size = TSize{width, height}; }
void SetScreenPixelsPerInch(int pixelsPerInch) { ScreenState().PixelsPerInch = pixelsPerInch; }
void SetTextHeight(int height) { ScreenState().TextHeight = height; }

void AddBitmapResource(const std::string& name, int width, int height) {
  auto& bitmaps = ScreenState().Bitmaps;
  // Dropping the old entry first keeps one per name; otherwise the lookup, which takes the first
  // match, would still give the old size.
  bitmaps.erase(std::remove_if(bitmaps.begin(), bitmaps.end(), [&](const auto& b) { return b.first == name; }),
                bitmaps.end());
  bitmaps.emplace_back(name, TSize{width, height});
}

std::vector<std::string> Paint(TWinControl& control) {
  TRecordingCanvas canvas;
  // The rectangle is in the control's own units, not scaled to the display as the window records
  // are.
  control.PaintWindow(canvas, TRect{0, 0, control.ClientWidth(), control.ClientHeight()});
  return canvas.Log;
}

}  // namespace Headless
