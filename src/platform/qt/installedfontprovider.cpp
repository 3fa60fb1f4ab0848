#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fontprovider.h"
#include "platform/fonttable.h"
#include "platform/qt/qtgraphics.h"

namespace {

struct FontKey {
  std::string name;
  int pixelSize;
  int style;
  bool operator==(const FontKey&) const = default;
};

// Pages are measured word by word, and the words drawn are measured again
// as they are drawn: the widths of short texts are kept with their font.
// Bounded: a font keeps at most this many, of texts at most this long.
constexpr std::size_t kMaxWidths = 512;
constexpr std::size_t kMaxRememberedText = 32;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

struct KeptWidth {
  int width;
  unsigned uses;
};

struct CachedFont {
  FontKey key;
  QFont font;
  QFontMetrics metrics;
  std::unordered_map<std::u16string, KeptWidth, TextHash, std::equal_to<>> widths;

  int Width(std::u16string_view text) {
    if (text.size() > kMaxRememberedText) return metrics.horizontalAdvance(ToQString(text));
    if (auto it = widths.find(text); it != widths.end()) {
      ++it->second.uses;
      return it->second.width;
    }
    const int width = metrics.horizontalAdvance(ToQString(text));
    if (widths.size() >= kMaxWidths) KeepMostUsed();
    widths.emplace(std::u16string(text), KeptWidth{width, 1});
    return width;
  }

  // Makes room by dropping the half of the widths used least, so that a
  // page's common words stay while a run of words seen once passes; the
  // kept counts are halved, so that words a page no longer uses give way
  // in time.
  void KeepMostUsed() {
    std::vector<unsigned> uses;
    uses.reserve(widths.size());
    for (const auto& kept : widths) uses.push_back(kept.second.uses);
    const auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const unsigned median = *middle;
    std::size_t toDrop = widths.size() - widths.size() / 2;
    // The less used first, then as many as needed of those used as often
    // as the middle one.
    for (bool ties : {false, true})
      for (auto it = widths.begin(); it != widths.end() && toDrop > 0;) {
        const unsigned n = it->second.uses;
        if (n < median || (ties && n == median)) {
          it = widths.erase(it);
          --toDrop;
        } else {
          ++it;
        }
      }
    for (auto& kept : widths) kept.second.uses = (kept.second.uses + 1) / 2;
  }
};

}  // namespace

QFont ToQFont(const TFont& f) {
  QFont font;
  font.setFamilies({QString::fromStdString(FontFamilyFor(f.Name)), QString::fromUtf8(kFallbackFontFamily)});
  font.setPixelSize(f.PixelSize());
  font.setBold(f.Has(fsBold));
  font.setItalic(f.Has(fsItalic));
  font.setUnderline(f.Has(fsUnderline));
  font.setStrikeOut(f.Has(fsStrikeOut));
  // Widths of words add up to the width of the line they make.
  font.setKerning(false);
  return font;
}

namespace {

class InstalledProvider : public FontProvider {
public:
  InstalledProvider() {
    // Fonts must go before the application object that made them.
    qAddPostRoutine([] { static_cast<const InstalledProvider&>(InstalledFontProvider()).cache_.clear(); });
  }

  TSize Measure(const TFont& font, std::u16string_view text) const override {
    CachedFont& c = lookup(font);
    return {c.Width(text), c.metrics.height()};
  }

  void Draw(QPainter& painter, const TFont& font, int x, int y, std::u16string_view text) const override {
    const CachedFont& c = lookup(font);
    painter.setFont(c.font);
    painter.setPen(ToQColor(font.Color));
    painter.drawText(x, y + c.metrics.ascent(), ToQString(text));
  }

private:
  // Layout measures word by word in a few fonts; building a QFont and its
  // metrics each time would dominate. Most recently used first.
  CachedFont& lookup(const TFont& font) const {
    FontKey key{font.Name, font.PixelSize(), font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut)};
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (it->key == key) {
        cache_.splice(cache_.begin(), cache_, it);
        return cache_.front();
      }
    }
    QFont qfont = ToQFont(font);
    cache_.push_front(CachedFont{key, qfont, QFontMetrics(qfont), {}});
    if (cache_.size() > kCacheSize) cache_.pop_back();
    return cache_.front();
  }

  static constexpr std::size_t kCacheSize = 16;
  mutable std::list<CachedFont> cache_;
};

}  // namespace

const FontProvider& InstalledFontProvider() {
  static const InstalledProvider provider;
  return provider;
}

const FontProvider& DefaultFontProvider() { return Current<const FontProvider>(); }
