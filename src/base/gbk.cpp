/*
 * Handles GBK text: conversions go through one iconv converter per thread and direction, with
 * UTF-16LE as the meeting point, and folding, comparing and searching respect character
 * boundaries. UTF-8 always passes through UTF-16: toUtf8 encodes the toUtf16 result by hand, and
 * fromUtf8 decodes by hand and hands the units to fromUtf16. Boundary decisions come from
 * nextChar, while sync bytes let isCharStart and charStartFrom restart their walk near the
 * position instead of at the text's start. Searches add the bytes they read to the thread's work
 * count.
 */
#include "base/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "base/workcount.h"

namespace gbk {
namespace {

// One converter per direction and thread; iconv_open is costly.
class Converter {
public:
  // iconv_open returns (iconv_t)-1 for an unsupported pair; that becomes an exception, so a
  // constructed converter always holds an open handle.
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(handle_); }
  // Copies are deleted because each copy would close the same handle in its destructor.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at an invalid or incomplete
  // sequence with `in` standing on it.
  bool run(const char*& in, std::size_t& inLeft, std::string& out) {
    // Resets the shift state, so a conversion stopped by an error in an earlier call cannot affect
    // this one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      // iconv advances in, inLeft and dst; E2BIG only means the 1024-byte buffer filled, so the
      // loop keeps what was written and goes on, while EILSEQ or EINVAL leave in at the bad
      // sequence.
      std::size_t r = iconv(handle_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
      // Appended before the error check, so the output converted before a bad sequence is kept.
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

private:
  iconv_t handle_;
};

Converter& gbkToUtf16() {
  // thread_local because an iconv handle carries conversion state and must not be used by two
  // threads at once; it opens on a thread's first conversion.
  thread_local Converter c("UTF-16LE", "CP936");
  return c;
}
Converter& utf16ToGbk() {
  thread_local Converter c("CP936", "UTF-16LE");
  return c;
}

// Rebuilds little-endian units from byte pairs; an odd final byte has no partner and is dropped.
void appendUnit(std::u16string& out, const std::string& bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

}  // namespace

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const char* in = text.data();
  std::size_t left = text.size();
  std::string bytes;
  while (left > 0) {
    bytes.clear();
    // Each pass resumes at `in`; units converted before a failure are appended ahead of the
    // replacement character.
    bool ok = gbkToUtf16().run(in, left, bytes);
    appendUnit(out, bytes);
    if (!ok) {
      // For 81 22 the lead byte 81 becomes U+FFFD, and the next pass starts at 22, which converts
      // to U+0022.
      out.push_back(u'\uFFFD');
      // Skip the offending byte; a pair whose trail byte is invalid loses
      // only its lead byte, so the next character is read again.
      ++in;
      --left;
    }
  }
  return out;
}

// Encodes the UTF-16 units by hand as UTF-8, one to four bytes per code point.
std::string toUtf8(std::string_view text) {
  std::u16string wide = toUtf16(text);
  std::string out;
  out.reserve(wide.size() * 3);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner would otherwise be written as a three-byte form of a
      // surrogate; it becomes U+FFFD.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+4E2D gives 0xE0|0x4, 0x80|0x38, 0x80|0x2D, that is E4 B8 AD.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Lays the units out as UTF-16LE bytes so that the reverse iconv direction can read them.
std::string fromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  std::string raw;
  raw.reserve(text.size() * 2);
  for (char16_t u : text) {
    raw.push_back(static_cast<char>(u & 0xFF));
    raw.push_back(static_cast<char>(u >> 8));
  }
  const char* in = raw.data();
  std::size_t left = raw.size();
  while (left > 0) {
    // run appends straight into out and, on a stop, leaves in at the unit GBK cannot take.
    bool ok = utf16ToGbk().run(in, left, out);
    if (!ok) {
      // One unit that GBK cannot hold (or a broken surrogate pair).
      out.push_back('?');
      // Units are two bytes each; a shorter remainder is skipped whole.
      std::size_t skip = left >= 2 ? 2 : left;
      char16_t unit =
          left >= 2
              ? static_cast<char16_t>(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8))
              : 0;
      // A high surrogate with at least one more unit skips four bytes, so the unit after it goes
      // with it under a single "?".
      if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) skip = 4;
      in += skip;
      left -= skip;
    }
  }
  return out;
}

// Decodes UTF-8 by hand into UTF-16, then leaves the GBK step to fromUtf16.
std::string fromUtf8(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    // Lead bytes pick the length from their top bits; a stray continuation byte (0x80 to 0xBF) or
    // 0xF8 and above stays one byte and U+FFFD.
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      // A sequence cut off by the text's end yields one U+FFFD for its lead byte; the bytes after
      // it are read as leads in turn.
      if (i + len > text.size()) {
        len = 1;
      } else {
        // 0x7F >> len keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
        cp = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
          unsigned char t = static_cast<unsigned char>(text[i + k]);
          // A byte that is not a continuation drops back to length one, so only the lead becomes
          // U+FFFD and that byte is read again as a lead.
          if ((t & 0xC0) != 0x80) {
            cp = 0xFFFD;
            len = 1;
            break;
          }
          cp = (cp << 6) | (t & 0x3F);
        }
      }
    }
    // Above the BMP the code point splits into a surrogate pair: 0x1F600 - 0x10000 = 0xF600 gives
    // D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return fromUtf16(wide);
}

namespace {
// A byte that can be neither half of a double-byte character: a character
// always starts right after it.
bool isSyncByte(unsigned char c) { return c < 0x40 || c == 0x7F || c == 0xFF; }
}  // namespace

// Walks back to just after the nearest sync byte, which is always a character start, then steps
// forward by characters; i is a start only if a step lands on it. For D5 66 and i = 1 the walk
// starts at 0 and jumps to 2, so 1 is a trail byte. The end counts as a start; positions past it
// do not.
bool isCharStart(std::string_view text, std::size_t i) {
  if (i >= text.size()) return i == text.size();
  std::size_t k = i;
  while (k > 0 && !isSyncByte(static_cast<unsigned char>(text[k - 1]))) --k;
  while (k < i) k = nextChar(text, k);
  return k == i;
}

// Same walk as isCharStart, but returns where the forward steps first reach or pass `from`; only
// the forward bytes count as searched.
std::size_t charStartFrom(std::string_view text, std::size_t from) {
  if (from >= text.size()) return text.size();
  std::size_t i = from;
  while (i > 0 && !isSyncByte(static_cast<unsigned char>(text[i - 1]))) --i;
  const std::size_t walked = i;
  while (i < from) i = nextChar(text, i);
  ThreadWorkCount().BytesSearched += i - walked;
  return i;
}

std::size_t prevChar(std::string_view text, std::size_t i) {
  if (i == 0) return 0;
  if (i > text.size()) i = text.size();
  // When i - 1 is not a start, it is the trail byte of a pair that begins at i - 2.
  if (i >= 2 && !isCharStart(text, i - 1)) return i - 2;
  return i - 1;
}

namespace {
template <typename Fold>
void foldInto(std::string_view text, std::string& out, Fold f) {
  // Folds a copy in place; folding never changes a byte count, so positions stay those of `text`.
  out.assign(text);
  for (std::size_t i = 0; i < out.size();) {
    // An ASCII byte is a whole character.
    if (static_cast<unsigned char>(out[i]) < 0x80) {
      out[i] = f(out[i]);
      ++i;
      continue;
    }
    std::size_t next = nextChar(out, i);
    // A single byte above 0x7F (a lone lead byte, 0x80 or 0xFF) still goes through f, which leaves
    // it unchanged; a pair is stepped over whole, so the 66 of D5 66 never becomes "F".
    if (next == i + 1) out[i] = f(out[i]);
    i = next;
  }
}
template <typename Fold>
std::string fold(std::string_view text, Fold f) {
  std::string out;
  foldInto(text, out, f);
  return out;
}
char toUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char toLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string upper(std::string_view text) { return fold(text, toUpperAscii); }
std::string lower(std::string_view text) { return fold(text, toLowerAscii); }
void upper(std::string_view text, std::string& out) { foldInto(text, out, toUpperAscii); }

namespace {
// Whether `needle` stands at `i`, letters compared without case when
// `noCase` (folding keeps sizes and boundaries).
// The bytes compared beyond the first are counted as searched again.
bool matchesAt(std::string_view text, std::size_t i, std::string_view needle, bool noCase) {
  // A needle that would run past the end cannot match, and the check keeps the loop's indexes
  // inside text.
  if (i + needle.size() > text.size()) return false;
  for (std::size_t k = 0; k < needle.size(); ++k) {
    char a = text[i + k], b = needle[k];
    if (noCase ? toUpperAscii(a) != toUpperAscii(b) : a != b) {
      if (k > 0) ThreadWorkCount().BytesSearched += k;
      return false;
    }
  }
  // The caller counts the first byte as it advances, so only the rest are added here.
  ThreadWorkCount().BytesSearched += needle.size() - 1;
  return true;
}

// A long needle is looked for with the Knuth-Morris-Pratt automaton, which
// reads each byte of the text once however much of the needle matched
// before a mismatch; a match is taken when it starts on a character
// boundary, found by walking the boundaries along behind the matches.
std::size_t findLong(std::string_view text, std::string_view needle, std::size_t start, bool noCase) {
  // Folding on both sides lets the same table and scan serve both the exact and the case-blind
  // search.
  auto fold = [noCase](char c) { return noCase ? toUpperAscii(c) : c; };
  const std::size_t m = needle.size();
  // fallback[k]: the longest proper border of the needle's first k + 1 bytes.
  std::vector<std::size_t> fallback(m, 0);
  // For "ABAB" the table is 0, 0, 1, 2, so after a full match the scan resumes with two bytes
  // already matched.
  for (std::size_t k = 1, border = 0; k < m; ++k) {
    while (border > 0 && fold(needle[k]) != fold(needle[border])) border = fallback[border - 1];
    if (fold(needle[k]) == fold(needle[border])) ++border;
    fallback[k] = border;
  }
  std::size_t boundary = start;
  std::size_t matched = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    while (matched > 0 && fold(text[i]) != fold(needle[matched])) matched = fallback[matched - 1];
    // Fallbacks only shrink matched and each byte raises it at most once, so the scan stays linear
    // in the text.
    if (fold(text[i]) == fold(needle[matched])) ++matched;
    if (matched < m) continue;
    // Matches come in increasing order of `at`, so boundary only moves forward, and all its
    // walking together is one pass.
    const std::size_t at = i + 1 - m;
    while (boundary < at) boundary = nextChar(text, boundary);
    if (boundary == at) {
      ThreadWorkCount().BytesSearched += i + 1 - start;
      return at;
    }
    // A match starting on a trail byte is dropped, but its border is kept, so an overlapping match
    // that starts on a boundary is still found.
    matched = fallback[m - 1];
  }
  ThreadWorkCount().BytesSearched += text.size() - start;
  return std::string_view::npos;
}

// Needles up to this long are compared at every character, which costs
// little more than reading the text.
constexpr std::size_t kShortNeedle = 16;

// An empty needle is found at `from` itself, even when that is not a character start; it returns
// npos only past the end.
std::size_t findFrom(std::string_view text, std::string_view needle, std::size_t from, bool noCase) {
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  const std::size_t start = charStartFrom(text, from);
  if (needle.size() > kShortNeedle) return findLong(text, needle, start, noCase);
  std::size_t i = start;
  // Only character starts are tried, so no match begins on a trail byte; the loop stops at a match
  // or where the needle no longer fits.
  for (; i + needle.size() <= text.size(); i = nextChar(text, i))
    if (matchesAt(text, i, needle, noCase)) break;
  // Counts the bytes stepped over from start to where the search stopped.
  ThreadWorkCount().BytesSearched += std::min(i, text.size()) - start;
  return i + needle.size() <= text.size() ? i : std::string_view::npos;
}
}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Boundaries come from a alone; a pair in a must equal b's same two bytes exactly, so only
  // single-byte letters fold.
  for (std::size_t i = 0; i < a.size();) {
    std::size_t next = nextChar(a, i);
    if (next == i + 1) {
      if (a[i] != b[i] && toUpperAscii(a[i]) != toUpperAscii(b[i])) return false;
    } else if (a.compare(i, 2, b.substr(i, 2)) != 0) {
      return false;
    }
    i = next;
  }
  return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  // The prefix is cut by bytes; if the cut splits a pair in text, its lead byte is then compared
  // as a character of its own.
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t find(std::string_view text, std::string_view needle, std::size_t from) {
  return findFrom(text, needle, from, false);
}

std::size_t find(std::string_view text, char needle, std::size_t from) {
  // A byte below 0x40 is never half of a character, so a plain byte search
  // finds it.
  if (static_cast<unsigned char>(needle) < 0x40) {
    // From past the end, std::string_view::find gives npos and nothing is counted.
    const std::size_t at = text.find(needle, from);
    // npos counts every byte up to the end.
    if (from < text.size()) ThreadWorkCount().BytesSearched += std::min(at, text.size()) - from;
    return at;
  }
  return findFrom(text, std::string_view(&needle, 1), from, false);
}

bool contains(std::string_view text, std::string_view part) { return find(text, part) != std::string_view::npos; }

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  return findFrom(text, needle, from, true);
}

// Walks forward over the whole text and keeps the last hit, because only a forward walk knows
// which bytes are trail bytes.
std::size_t findLastOf(std::string_view text, std::string_view chars) {
  std::size_t found = std::string_view::npos;
  // i lands only on starts, and the nextChar check also passes over the lead byte of a pair.
  for (std::size_t i = 0; i < text.size(); i = nextChar(text, i))
    if (nextChar(text, i) == i + 1 && chars.find(text[i]) != std::string_view::npos) found = i;
  return found;
}

std::string replaceChar(std::string_view text, char from, char to) {
  std::string out(text);
  // Only single-byte characters are replaced; pairs are stepped over whole, so the 5C of D5 5C
  // stays.
  for (std::size_t i = 0; i < out.size(); i = nextChar(out, i))
    if (nextChar(out, i) == i + 1 && out[i] == from) out[i] = to;
  return out;
}

// Builds a new string because `to` may differ in length; every other character, pairs included, is
// copied unchanged.
std::string replaceChar(std::string_view text, char from, std::string_view to) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = nextChar(text, i);
    if (next == i + 1 && text[i] == from) out += to;
    else out.append(text.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace gbk
