#include "markup/layout/textmeasure.h"

#include <string>
#include <unordered_map>

#include "markup/layout/widetext.h"
#include "markup/layout/wordcutter.h"
#include "markup/pagelengths.h"
#include "platform/canvas.h"

namespace {

// Widths depend on the glyph source and on the face, size and style of the
// font, not on its colour.
struct FontKey {
  const void* provider = nullptr;
  std::string name;
  int size = 0;
  int style = 0;
  bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
  std::size_t operator()(const FontKey& k) const {
    return std::hash<std::string>()(k.name) ^ (std::hash<const void*>()(k.provider) << 1) ^
           (static_cast<std::size_t>(k.size) << 8) ^ static_cast<std::size_t>(k.style);
  }
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct FontMetrics {
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> widths;
  int heightOfH = -1;
};

// Bounds the memory: a page has a few thousand distinct words per font, and
// longer words than this are seldom met twice.
constexpr std::size_t kMaxWords = 1 << 16;
constexpr std::size_t kMaxRememberedWord = 256;
constexpr std::size_t kMaxFonts = 64;

class MetricsCache {
public:
  FontMetrics& of(const TCanvas& canvas) {
    const TFont& f = canvas.Font();
    const void* provider = &canvas.GetFontProvider();
    if (current_ && last_.provider == provider && last_.size == f.Size && last_.style == f.Style &&
        last_.name == f.Name)
      return *current_;
    if (fonts_.size() >= kMaxFonts) fonts_.clear();
    last_ = {provider, f.Name, f.Size, f.Style};
    current_ = &fonts_[last_];
    if (current_->widths.size() >= kMaxWords) current_->widths.clear();
    return *current_;
  }

private:
  std::unordered_map<FontKey, FontMetrics, FontKeyHash> fonts_;
  FontKey last_;
  FontMetrics* current_ = nullptr;
};

MetricsCache& cache() {
  thread_local MetricsCache c;
  return c;
}

}  // namespace

int MeasureWord(const TCanvas& canvas, std::string_view text) {
  if (text.size() > kMaxRememberedWord) return MeasureWideText(text, canvas);
  FontMetrics& metrics = cache().of(canvas);
  if (auto it = metrics.widths.find(text); it != metrics.widths.end()) return it->second;
  int width = MeasureWideText(text, canvas);
  if (metrics.widths.size() >= kMaxWords) metrics.widths.clear();
  metrics.widths.emplace(text, width);
  return width;
}

int TextHeightOfH(const TCanvas& canvas) {
  FontMetrics& metrics = cache().of(canvas);
  if (metrics.heightOfH < 0) metrics.heightOfH = canvas.TextHeight("H");
  return metrics.heightOfH;
}

void DrawMeasuredText(TCanvas& canvas, std::string_view text, int x, int y) {
  const int right = canvas.ClipRect().Right;
  for (const std::string& word : CutWords(text)) {
    // What follows a word that reaches beyond the clip is not seen.
    if (DrawWideText(word, canvas, x, y) > right) return;
    x = markup::ClampCoordinate(std::int64_t{x} + MeasureWord(canvas, word));
  }
}
