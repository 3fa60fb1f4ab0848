#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <list>
#include <map>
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
  auto operator<=>(const FontKey&) const = default;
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

// Shaping a text is most of the cost of drawing it, and a page draws the
// same texts frame after frame: the glyphs of the texts drawn again are
// kept with their font, bounded by the bytes they hold. A text is shaped to
// be kept only the second time it is drawn, so that texts drawn once cost
// no more than Qt's own drawing. Kept glyphs hold Qt's face of their font
// and size, with the glyph pictures it made: the texts of at most kMaxFonts
// fonts are kept, as the fonts themselves are.
class ShapedTexts {
public:
  struct Shaped {
    QList<QGlyphRun> runs;
    qreal ascent;  // of the line the runs were laid out on
  };

  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  static constexpr std::size_t kMaxFonts = 16;

  // The kept glyphs of `text`, or null where it is to be drawn as it is.
  const Shaped* Get(const FontKey& key, const QFont& font, std::u16string_view text) {
    const View view{&key, text, Hash(key, text)};
    if (auto it = index_.find(view); it != index_.end()) {
      entries_.splice(entries_.begin(), entries_, it->second);
      return &it->second->shaped;
    }
    std::size_t& slot = seen_[view.hash % seen_.size()];
    if (slot != view.hash) {
      slot = view.hash;
      return nullptr;
    }
    // A text of about a glyph a character that could not be kept is not
    // shaped to find out, at every draw after its first.
    if (text.size() * (sizeof(char16_t) + kGlyphBytes) > kMaxBytes / 4) return nullptr;
    Shaped shaped = Shape(font, text);
    const std::size_t bytes = Cost(key, text, shaped);
    if (bytes > kMaxBytes / 4) return nullptr;
    while (held_ + bytes > kMaxBytes) Drop();
    // A font not kept yet makes room: the texts drawn least recently go
    // until a font has none left.
    if (!fonts_.contains(key))
      while (fonts_.size() >= kMaxFonts) Drop();
    entries_.push_front(Entry{key, std::u16string(text), std::move(shaped), bytes});
    ++fonts_[key];
    held_ += bytes;
    index_.emplace(View{&entries_.front().key, entries_.front().text, view.hash}, entries_.begin());
    return &entries_.front().shaped;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    fonts_.clear();
    seen_.fill(0);
    held_ = 0;
  }

private:
  struct Entry {
    FontKey key;
    std::u16string text;
    Shaped shaped;
    std::size_t bytes;
  };
  struct View {
    const FontKey* key;
    std::u16string_view text;
    std::size_t hash;
    bool operator==(const View& o) const { return text == o.text && *key == *o.key; }
  };
  struct ViewHash {
    std::size_t operator()(const View& v) const { return v.hash; }
  };
  static std::size_t Hash(const FontKey& key, std::u16string_view text) {
    std::size_t h = std::hash<std::u16string_view>{}(text);
    h ^= std::hash<std::string>{}(key.name) + 0x9E3779B9 + (h << 6) + (h >> 2);
    return h ^ (static_cast<std::size_t>(key.pixelSize) << 8 | static_cast<std::size_t>(key.style));
  }

  // The glyphs as the painter would place them drawing the text at a point:
  // one line, never wrapped.
  static Shaped Shape(const QFont& font, std::u16string_view text) {
    QTextLayout layout(ToQString(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return {layout.glyphRuns(), line.isValid() ? line.ascent() : 0};
  }

  // What an entry holds: its key and, for each glyph, its index and place.
  static std::size_t Cost(const FontKey& key, std::u16string_view text, const Shaped& shaped) {
    std::size_t bytes = sizeof(Entry) + key.name.size() + text.size() * sizeof(char16_t);
    for (const QGlyphRun& run : shaped.runs)
      bytes += kRunBytes + static_cast<std::size_t>(run.glyphIndexes().size()) * kGlyphBytes;
    return bytes;
  }

  void Drop() {
    const Entry& last = entries_.back();
    index_.erase(View{&last.key, last.text, Hash(last.key, last.text)});
    if (auto font = fonts_.find(last.key); --font->second == 0) fonts_.erase(font);
    held_ -= last.bytes;
    entries_.pop_back();
  }

  static constexpr std::size_t kRunBytes = 128;
  // A glyph's index and place.
  static constexpr std::size_t kGlyphBytes = sizeof(quint32) + sizeof(QPointF);
  std::list<Entry> entries_;
  std::unordered_map<View, std::list<Entry>::iterator, ViewHash> index_;
  std::size_t held_ = 0;
  // How many kept texts each font has.
  std::map<FontKey, std::size_t> fonts_;
  // Hashes of the texts drawn once, each in the slot its hash chooses: a
  // text seen since falls out.
  std::array<std::size_t, 8192> seen_{};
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
    qAddPostRoutine([] {
      static_cast<const InstalledProvider&>(InstalledFontProvider()).cache_.clear();
      static_cast<const InstalledProvider&>(InstalledFontProvider()).shaped_.Clear();
    });
  }

  TSize Measure(const TFont& font, std::u16string_view text) const override {
    CachedFont& c = lookup(font);
    return {c.Width(text), c.metrics.height()};
  }

  void Draw(QPainter& painter, const TFont& font, int x, int y, std::u16string_view text) const override {
    const CachedFont& c = lookup(font);
    painter.setPen(ToQColor(font.Color));
    // Underlines, strike-outs and tabs come out otherwise from laid-out
    // glyphs than from Qt's drawing at a point: those texts keep the latter.
    const bool asQtDraws = font.Has(fsUnderline) || font.Has(fsStrikeOut) || text.find(u'\t') != text.npos;
    if (const ShapedTexts::Shaped* shaped = asQtDraws ? nullptr : shaped_.Get(c.key, c.font, text)) {
      // The runs' baseline is where the painter puts the font's own.
      const QPointF at(x, y + c.metrics.ascent() - shaped->ascent);
      for (const QGlyphRun& run : shaped->runs) painter.drawGlyphRun(at, run);
      return;
    }
    painter.setFont(c.font);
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
  mutable ShapedTexts shaped_;
};

}  // namespace

const FontProvider& InstalledFontProvider() {
  static const InstalledProvider provider;
  return provider;
}

const FontProvider& DefaultFontProvider() { return Current<const FontProvider>(); }
