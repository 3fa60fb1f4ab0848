// Drives a multi-line rich-text box with the input as a program: texts
// set, bytes typed, keys with modifiers, mouse presses, drags and paints.
// After every step each character it holds is whole (no lead byte without
// its trail byte), and at the end its mark-up, read into a new box, gives
// the same text (a line left without runs coming back Empty). Texts set are whole-character GBK without line breaks,
// as pages give them.
#include <QGuiApplication>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/gbk.h"
#include "pageobjects/text/multiline.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fontprovider.h"

namespace {

void StartApplication() {
  static int argc = 1;
  static char name[] = "fuzz_richtext";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = nullptr;
  if (app) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  app = new QGuiApplication(argc, argv);
}

bool WholeCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    if (next == i + 1 && gbk::isLeadByte(static_cast<unsigned char>(text[i]))) return false;
    i = next;
  }
  return true;
}

// The bytes as a page would give them: whole characters, no line breaks.
std::string PageText(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t next = gbk::nextChar(bytes, i);
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    bool half = next == i + 1 && gbk::isLeadByte(c);
    if (!half && c != '\r' && c != '\n') out.append(bytes.substr(i, next - i));
    i = next;
  }
  return out;
}

class Input {
public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view Bytes(std::size_t n) {
    n = std::min(n, size_ - at_);
    std::string_view out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::array<std::uint16_t, 14> kKeys = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME,  VK_END,    VK_DELETE,
                                                 'C',     'X',      'V',   VK_TAB,  VK_PRIOR, VK_INSERT, 'A'};
constexpr std::array<TShiftState, 4> kShifts = {0, ssShift, ssCtrl, ssCtrl | ssShift};

struct Box {
  explicit Box(TCanvas& canvas) {
    box.SetCanvas(&canvas);
    box.SetLeft(1);
    box.SetTop(1);
    box.SetWidth(180);
    box.SetHeight(90);
  }
  std::string Text() const {
    std::string text;
    box.GetText(text);
    return text;
  }
  TMultiLine box;
};

// The text that reading the mark-up back gives: a paragraph without runs
// (the new line that Return opens at a paragraph's end) comes back Empty,
// with one return more.
std::string TextReadBack(const TBMPSoftP& doc) {
  std::string text;
  for (int i = 0; i < doc.Count(); ++i) {
    const TNewCellItem& p = doc.Paragraphs(i);
    text += '\r';
    text += p.Count() == 0 ? std::string("\r") : p.GetPlainText();
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartApplication();
  static FakeClock clock;
  static ScopedService<Clock> useClock(clock);
  static ScopedService<const FontProvider> fonts(FixedFontProvider());
  TBitmap bitmap(200, 120);
  bitmap.Canvas().SetFontProvider(FixedFontProvider());
  Box subject(bitmap.Canvas());
  Input in(data, size);
  subject.box.SetText(PageText(in.Bytes(in.Byte() % 48)));
  while (in.More()) {
    std::uint8_t op = in.Byte();
    switch (op % 6) {
      case 0: subject.box.SetText(PageText(in.Bytes(in.Byte() % 48))); break;
      case 1:
      case 2: {
        char key = static_cast<char>(in.Byte());
        subject.box.KeyPress(key);
        break;
      }
      case 3: {
        std::uint16_t key = kKeys[in.Byte() % kKeys.size()];
        subject.box.KeyDown(key, kShifts[(op / 6) % kShifts.size()]);
        break;
      }
      case 4: {
        int x = in.Byte() % 200;
        int y = in.Byte() % 100;
        switch ((op / 6) % 3) {
          case 0: subject.box.MouseDown(mbLeft, ssLeft, x, y); break;
          case 1: subject.box.MouseMove(ssLeft, x, y); break;
          default: subject.box.MouseUp(mbLeft, 0, x, y); break;
        }
        break;
      }
      default:
        subject.box.Paint();
        clock.Advance(TMultiLine::kCaretBlinkMs);
        break;
    }
    if (!WholeCharacters(subject.Text())) std::abort();
  }
  subject.box.Paint();
  Box reread(bitmap.Canvas());
  reread.box.SetText(subject.box.Document().GetMarkup());
  if (reread.Text() != TextReadBack(subject.box.Document())) std::abort();
  return 0;
}
