/*
 * Runs a drawing program on a VectorEngine: lines of a numeric opcode and blank-separated
 * arguments. Prepare reads the text once into Line records, holding offsets into the text, the
 * opcode and the line's first Word, each word pre-converted to its number, integer and colour
 * readings. Run walks the records over the same text, giving each line an Args that serves
 * prepared words where they fit and converts text where they do not, and RunLine sends the line to
 * the fixed-number table or its range's handler. A missing argument throws PassEnd, which Run
 * shows and stops at; other exceptions leave Run.
 */
#include "pageobjects/shapes/drawprogram.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/entities.h"
#include "base/gbk.h"
#include "base/service.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/vectorengine.h"

namespace {

using E = VectorEngine;

// The operations of a drawing program, by the number that starts each line.
// The numbers are what books hold; the groups are ranges the runner relies
// on.
enum class Op {
  // Drawing attributes, gradients and transformations.
  ClearAll = 0,
  LineColor = 1,
  FillColor = 2,
  LineWidth = 3,
  Font = 4,
  TextAlignment = 5,
  FillLinearGradient = 6,
  MasterAlpha = 7,
  ImageFilter = 8,
  ImageResample = 9,
  BlendMode = 10,
  LineRadialGradient = 11,
  FillRadialGradient = 12,
  Translate = 13,
  Rotate = 14,
  Skew = 15,
  Scale = 16,
  FlipText = 17,
  LineCap = 18,
  LineJoin = 19,
  AntiAliasGamma = 20,
  Viewport = 21,
  ImageFlip = 22,
  FillEvenOdd = 23,
  LineCapValue = 24,
  LineJoinValue = 25,
  Affine = 26,
  ResetTransformations = 27,
  // Shapes.
  Text = 201,
  Line = 202,
  Ellipse = 203,
  RoundedRect = 204,
  Arc = 205,
  Triangle = 206,
  Rectangle = 207,
  Star = 208,
  Curve = 209,
  Polygon = 210,
  Polyline = 211,
  // Paths: filling and stroking, and their segments.
  NoFill = 301,
  NoLine = 302,
  ClosePolygon = 303,
  DrawPath = 304,
  ResetPath = 305,
  // Segments 501 to 514 run with 301 to 305 in Paths; RunLine and Known test these groups as
  // ranges, so the gaps between them matter.
  MoveTo = 501,
  MoveRel = 502,
  LineTo = 503,
  LineRel = 504,
  HorLineTo = 505,
  HorLineRel = 506,
  VerLineTo = 507,
  VerLineRel = 508,
  ArcTo = 509,
  ArcRel = 510,
  QuadricCurveTo = 511,
  QuadricCurveRel = 512,
  CubicCurveTo = 513,
  CubicCurveRel = 514,
  // Pictures.
  TransformImage = 600,
  TransformImagePath = 601,
  CopyImage = 602,
  // The sounds played when the mouse enters and leaves the item.
  MouseInSound = 900,
  MouseOutSound = 901,
};

// Ends a pass; the message is shown.
struct PassEnd {
  std::string message;
};

using Word = PreparedDrawProgram::Word;
// Bit flags of Word::reads; one word can hold several, and every integer also reads as a colour.
constexpr std::uint8_t kNumber = 1, kInteger = 2, kColour = 4;

// The number of the line that holds `offset` of `text`, counted as the
// lines are split.
int LineNumberAt(std::string_view text, std::size_t offset) {
  int number = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++number;
  return number;
}

// A colour as the colour conversion reads it, "#" read as "$".
TColor ColourOf(std::string_view item) { return StringToColor(gbk::replaceChar(item, '#', '$')); }

// The item that CutItem cuts off `rest`, as a view of the text.
std::optional<std::string_view> CutView(std::string_view& rest) {
  // CutItem's cut is used only for its length, taken from the trimmed front of rest, so the item
  // stays a view into the program text; an empty cut is no item.
  const std::string_view trimmed = TrimView(rest);
  const std::size_t size = CutItem(rest, ' ').size();
  if (size == 0) return std::nullopt;
  return trimmed.substr(0, size);
}

// The arguments of one line, read in order: from the words prepared for it
// while only they are asked for, else cut off one by one from a view of
// the line (which is caught up with the words read before).
class Args {
public:
  // line_ keeps the line's start for numbering messages while rest_ is cut.
  Args(std::string_view text, std::string_view rest, std::span<const Word> words)
      : text_(text), line_(rest), rest_(rest), words_(words) {}

  // Before QuotedText the count of unread words decides; after it, whether text is left.
  bool More() const { return detached_ ? !TrimView(rest_).empty() : next_ < words_.size(); }
  std::optional<std::string_view> Optional() {
    // E.g. after two numbers served from words, CatchUp cuts those two off the text first, then
    // the third item is cut and both counters move to 3.
    CatchUp();
    std::optional<std::string_view> item = CutView(rest_);
    if (item) Advance();
    return item;
  }
  std::string_view Item(std::string_view missing) {
    std::optional<std::string_view> item = Optional();
    if (!item) Missing(missing);
    return *item;
  }
  std::optional<double> OptionalNumber() {
    if (const Word* word = Take(kNumber)) return word->number;
    std::optional<std::string_view> item = Optional();
    if (!item) return std::nullopt;
    return StrToFloat(*item);
  }
  double Number(std::string_view missing) {
    std::optional<double> n = OptionalNumber();
    if (!n) Missing(missing);
    return *n;
  }
  // A word that does not read as an integer is converted from the text, where StrToInt fails on
  // it.
  int Integer(std::string_view missing) {
    if (const Word* word = Take(kInteger)) return word->integer;
    return StrToInt(Item(missing));
  }
  // The next argument's colour when it was prepared.
  std::optional<TColor> PreparedColour() {
    // A prepared word read as a colour carries its value in integer, taken here as the TColor; the
    // word counts as read.
    if (const Word* word = Take(kColour)) return word->integer;
    return std::nullopt;
  }
  // An argument that takes the rest of the line, so that further words
  // make it fail to convert.
  std::string_view Rest() {
    CatchUp();
    std::string_view rest = TrimView(rest_);
    rest_ = {};
    next_ = words_.size();
    return rest;
  }
  std::string_view RestItem(std::string_view missing) {
    std::string_view rest = Rest();
    if (rest.empty()) Missing(missing);
    return rest;
  }
  double RestNumber(std::string_view missing) {
    // A prepared word is used only when it is the last one unread.
    if (const Word* word = TakeLast(kNumber)) return word->number;
    return StrToFloat(RestItem(missing));
  }
  // Unset when the rest is empty.
  std::optional<int> RestInteger() {
    if (const Word* word = TakeLast(kInteger)) return word->integer;
    std::string_view rest = Rest();
    if (rest.empty()) return std::nullopt;
    return StrToInt(rest);
  }
  // The text as it follows the opcode, blanks and all.
  std::string_view Raw() {
    // rest_ is returned as it stands, untrimmed, and no word is marked read.
    CatchUp();
    return rest_;
  }
  // Text of the text opcode: cut at the next double quote. The words no
  // longer match what is left.
  std::string QuotedText() {
    CatchUp();
    // After this every argument of the line is cut from text, as the words no longer line up with
    // it.
    detached_ = true;
    return CutItem(rest_, '"');
  }

  [[noreturn]] void Missing(std::string_view message) const {
    // The number appended is the count of line breaks before the line, from LineNumberAt.
    throw PassEnd{std::string(message) +
                  IntToStr(LineNumberAt(text_, static_cast<std::size_t>(line_.data() - text_.data())))};
  }
  [[noreturn]] static void MissingUnnumbered(std::string_view message) { throw PassEnd{std::string(message)}; }

private:
  // The next word when it reads as `kind`; a word that does not is left to
  // the text, which makes its conversion fail as it does on any line.
  const Word* Take(std::uint8_t kind) {
    // next_ moves on here but caught_ does not; CatchUp cuts the word off the text when text is
    // next read.
    if (detached_ || next_ >= words_.size() || !(words_[next_].reads & kind)) return nullptr;
    return &words_[next_++];
  }
  // The same for the last word, read as the rest of the line.
  const Word* TakeLast(std::uint8_t kind) {
    // Only when exactly one word is left: in "3 4" read from the start the first word is not the
    // last, so the text is converted instead.
    if (detached_ || next_ + 1 != words_.size()) return nullptr;
    const Word* word = Take(kind);
    // The view is emptied, as the last word was the whole rest.
    if (word) rest_ = {};
    return word;
  }
  void Advance() {
    // Both counters move together, as the item was just cut off the text itself; caught_ never
    // passes next_.
    if (!detached_) caught_ = ++next_;
  }
  // Cuts off the view what the words have read.
  void CatchUp() {
    if (detached_ || caught_ == next_) return;
    // With every word read nothing is left to cut.
    if (next_ == words_.size()) {
      // With every word read the view jumps to its end instead of cutting each word.
      rest_ = rest_.substr(rest_.size());
      caught_ = next_;
    }
    for (; caught_ < next_; ++caught_) CutView(rest_);
  }

  std::string_view text_;
  std::string_view line_;
  std::string_view rest_;
  std::span<const Word> words_;
  std::size_t next_ = 0;    // the next word to read
  std::size_t caught_ = 0;  // the words cut off rest_
  // Set by QuotedText for the rest of the line.
  bool detached_ = false;
};

// Bits 16 to 23, 8 to 15 and 0 to 7 go to the colour's first three members in that order; alpha is
// clamped, 300 to 255 and -5 to 0.
VectorColor Colour(TColor v, int alpha) {
  return {static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
          static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))};
}

// "#RRGGBB" (or anything the colour conversion reads, "#" read as "$"):
// red in bits 16 to 23, blue in bits 0 to 7.
VectorColor Colour(std::string_view item, int alpha) { return Colour(ColourOf(item), alpha); }

// A colour whose alpha may end the line (255 when it is absent).
VectorColor ColourAndRestAlpha(Args& a, std::string_view missing) {
  // A prepared colour word is taken first, else the item is converted from text; "1 #FF0000" gets
  // alpha 255, "1 #FF0000 128" gets 128.
  std::optional<TColor> prepared = a.PreparedColour();
  std::string_view colour = prepared ? std::string_view() : a.Item(missing);
  int alpha = a.RestInteger().value_or(255);
  return Colour(prepared ? *prepared : ColourOf(colour), alpha);
}

// Case is ignored; any other text, "1" included, is false.
bool IsTrue(std::string_view flag) { return gbk::equalsNoCase(flag, "TRUE"); }

// One double quote removed from each end.
std::string WithoutQuotes(std::string_view text) {
  // A quoted abc gives abc; a lone double quote gives an empty string.
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

// "*" for half the picture's side, "-*" for minus half.
double HalfSideOr(std::string_view value, int side) {
  // Only the last character is tested for "*": with side 200, "*" gives 100 and "-*" gives -100.
  if (!value.empty() && value.back() == '*') return (value.front() == '-' ? -side : side) / 2.0;
  return StrToFloat(value);
}

// "*" alone for a ratio of the picture's sides.
double RatioOr(std::string_view value, int numerator, int denominator) {
  if (TrimView(value) != "*") return StrToFloat(value);
  // A zero denominator gives 0 instead of dividing.
  return denominator == 0 ? 0 : static_cast<double>(numerator) / denominator;
}

// The blank-separated numbers of a group written in double quotes.
std::vector<std::string> GroupItems(std::string_view quoted) {
  // A quoted group "0 0 10 10" gives four items.
  const std::string group = WithoutQuotes(quoted);
  std::string_view rest = group;
  std::vector<std::string> items;
  while (!TrimView(rest).empty()) items.push_back(CutItem(rest, ' '));
  return items;
}

E::ImageRect SourceGroup(std::string_view group, const Args& a) {
  std::vector<std::string> n = GroupItems(group);
  // Fewer than four items ends the pass; items past the fourth are not read.
  if (n.size() < 4) a.Missing("not enough data! at line ");
  return {StrToInt(n[0]), StrToInt(n[1]), StrToInt(n[2]), StrToInt(n[3])};
}

void RequestImage(TBitmap& image, const std::string& name, DrawContext& context) {
  context.ImageHook(image, name);
  // The picture is set to 32 bits per pixel after the hook fills it.
  image.SetPixelFormat(pf32bit);
}

// TransformImage and TransformImagePath: a picture onto a rectangle or a parallelogram, the
// whole picture or a part of it.
void TransformImage(E& e, Args& a, DrawContext& context, bool alongPath) {
  // Order: the name, a check that more follows, a check for the image hook, the fetch, then one
  // group as destination, or two groups as source part and destination.
  std::string name = WithoutQuotes(a.Item("BitMap file name not defined! at line "));
  if (!a.More()) {
    // TransformImagePath's messages carry no line number.
    if (alongPath) Args::MissingUnnumbered("not enough param to transformImage");
    a.Missing("not enough param to transformImage at line ");
  }
  if (!context.ImageHook) {
    if (alongPath) Args::MissingUnnumbered("No path to get image!");
    a.Missing("No path to get image! at line ");
  }
  TBitmap image;
  RequestImage(image, name, context);
  std::string_view first = a.Item("");
  std::optional<E::ImageRect> source;
  std::vector<std::string> dest;
  if (std::optional<std::string_view> second = a.Optional()) {
    source = SourceGroup(first, a);
    dest = GroupItems(*second);
  } else {
    dest = GroupItems(first);
  }
  // Four destination numbers go to the rectangle overload, six or more to the parallelogram one;
  // fewer than four or exactly five end the pass.
  if (dest.size() < 4 || dest.size() == 5) a.Missing("not enough data! at line ");
  BitmapAlphaTransparency(image, 255);
  if (dest.size() >= 6) {
    E::Parallelogram p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = StrToFloat(dest[i]);
    if (alongPath) e.TransformImagePath(image, source, p);
    else e.TransformImage(image, source, p);
    return;
  }
  double r[4];
  for (std::size_t i = 0; i < 4; ++i) r[i] = StrToFloat(dest[i]);
  if (alongPath) e.TransformImagePath(image, source, r[0], r[1], r[2], r[3]);
  else e.TransformImage(image, source, r[0], r[1], r[2], r[3]);
}

void CopyImage(E& e, Args& a, DrawContext& context) {
  std::string name = WithoutQuotes(a.Item("BitMap file name not defined! at line "));
  if (!a.More()) a.Missing("not enough param to transformImage at line ");
  if (!context.ImageHook) a.Missing("No path to get image! at line ");
  TBitmap image;
  RequestImage(image, name, context);
  // The offsets dx and dy are required, the source group is optional.
  double dx = a.Number("not enough data! at line ");
  double dy = a.Number("not enough data! at line ");
  std::optional<E::ImageRect> source;
  if (std::optional<std::string_view> group = a.Optional()) source = SourceGroup(*group, a);
  e.CopyImage(image, source, dx, dy);
}

// The radial gradients of lines and fills: the geometry alone, two colours and a profile, or
// three colours.
template <typename Geometry, typename TwoColours, typename ThreeColours>
void RadialGradient(Args& a, Geometry geometry, TwoColours two, ThreeColours three) {
  // Three forms by count: "x y r" sets the geometry only; adding "c1 a1 c2 a2" gives two colours
  // with profile 1.0, or with a profile when one more word follows; two more words after a2 give a
  // third colour and its alpha.
  double x = a.Number("Radial Grandient fill's x not defined at line ");
  double y = a.Number("Radial Grandient fill's y not defined at line ");
  double r = a.Number("Radial Grandient fill's r not defined at line ");
  std::optional<std::string_view> c1 = a.Optional();
  if (!c1) {
    geometry(x, y, r);
    return;
  }
  int a1 = a.Integer("Radial Grandient fill's alfa1 not defined at line ");
  std::string_view c2 = a.Item("Radial Grandient fill's c2 not defined at line ");
  int a2 = a.Integer("Radial Grandient fill's alfa2 not defined at line ");
  std::optional<std::string_view> more = a.Optional();
  if (more && a.More()) {
    // More has just shown that a word follows, so Optional returns an item here.
    three(x, y, r, Colour(*c1, a1), Colour(c2, a2), Colour(*more, StrToInt(*a.Optional())));
    return;
  }
  two(x, y, r, Colour(*c1, a1), Colour(c2, a2), more ? StrToFloat(*more) : 1.0);
}

// The numbers of the rest of the line, at most `limit`.
std::vector<double> Numbers(Args& a, std::size_t limit) {
  // Stops at the first argument that is absent; a present one that is not a number fails in its
  // conversion.
  std::vector<double> n;
  while (n.size() < limit)
    if (std::optional<double> item = a.OptionalNumber()) n.push_back(*item);
    else break;
  return n;
}

// The points of a polygon or a polyline, in pairs.
std::vector<double> Points(Args& a, std::string_view oddMessage) {
  // The limit of -1 as size_t reads every number left; five numbers, for example, end the pass
  // with oddMessage.
  std::vector<double> xy = Numbers(a, static_cast<std::size_t>(-1));
  if (xy.size() % 2 != 0) a.Missing(oddMessage);
  return xy;
}

void Attributes(E& e, Op op, Args& a, DrawContext& context) {
  switch (op) {
    case Op::ClearAll: e.ClearAll(ColourAndRestAlpha(a, "clear color value not defined! at line ")); break;
    case Op::LineColor: e.LineColor(ColourAndRestAlpha(a, "line color value not defined! at line ")); break;
    case Op::FillColor: e.FillColor(ColourAndRestAlpha(a, "fill color value not defined! at line ")); break;
    // RestNumber takes the whole rest, so "3 4" fails to convert.
    case Op::LineWidth: e.LineWidth(a.RestNumber("Line width value not defined! at line ")); break;
    case Op::Font: {
      std::string face = WithoutQuotes(a.Item("invalid font define! at line "));
      double height = a.Number("font height not defined! at line ");
      std::string_view show = a.Item("font show method not defined! at line ");
      // Angle, bold and italic are optional in that order; each is read only when the one before
      // it was given.
      std::optional<std::string_view> angle = a.Optional(), bold = angle ? a.Optional() : std::nullopt,
                                      italic = bold ? a.Optional() : std::nullopt;
      // Bold and italic need "1"; show "0" picks the vector font cache, anything else raster; the
      // angle is in degrees.
      e.Font(face, height, bold && StrToInt(*bold) == 1, italic && StrToInt(*italic) == 1,
             show == "0" ? E::FontCache::Vector : E::FontCache::Raster, angle ? Deg2Rad(StrToFloat(*angle)) : 0);
      break;
    }
    case Op::TextAlignment: {
      int x = a.Integer("Text alignment x is missed! at line ");
      int y = a.Integer("Text alignment y is missed! at line ");
      // Both integers are cast to E::Align as written.
      e.TextAlignment(static_cast<E::Align>(x), static_cast<E::Align>(y));
      break;
    }
    case Op::FillLinearGradient: {
      double x1 = a.Number("Grandient fill's x1 not defined at line ");
      double y1 = a.Number("Grandient fill's y1 not defined at line ");
      double x2 = a.Number("Grandient fill's x2 not defined at line ");
      double y2 = a.Number("Grandient fill's y2 not defined at line ");
      std::string_view c1 = a.Item("Grandient fill's c1 not defined at line ");
      int a1 = a.Integer("Grandient fill's alfa1 not defined at line ");
      std::string_view c2 = a.Item("Grandient fill's c2 not defined at line ");
      int a2 = a.Integer("Grandient fill's alfa2 not defined at line ");
      // The linear gradient always gets profile 1.0.
      e.FillLinearGradient(x1, y1, x2, y2, Colour(c1, a1), Colour(c2, a2), 1.0);
      break;
    }
    case Op::MasterAlpha: e.MasterAlpha(a.RestNumber("Alfa value not defined! at line ")); break;
    case Op::ImageFilter: {
      int filter = StrToInt(a.RestItem("Image filter not defined! at line "));
      // Numbers outside 0 to Blackman144 are ignored without a message, as are those outside the
      // resample and blend ranges below.
      if (filter >= 0 && filter <= static_cast<int>(E::Filter::Blackman144))
        e.ImageFilter(static_cast<E::Filter>(filter));
      break;
    }
    case Op::ImageResample: {
      int method = StrToInt(a.RestItem("Image resample method not defined! at line "));
      if (method >= 0 && method <= static_cast<int>(E::Resample::OnZoomOut))
        e.ImageResample(static_cast<E::Resample>(method));
      break;
    }
    case Op::BlendMode: {
      int mode = StrToInt(a.RestItem("Blend mode not defined! at line "));
      if (mode >= 0 && mode <= static_cast<int>(E::Blend::Contrast)) e.BlendMode(static_cast<E::Blend>(mode));
      break;
    }
    case Op::LineRadialGradient:
      RadialGradient(
          a, [&](double x, double y, double r) { e.LineRadialGradient(x, y, r); },
          [&](double x, double y, double r, VectorColor c1, VectorColor c2, double p) {
            e.LineRadialGradient(x, y, r, c1, c2, p);
          },
          [&](double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) {
            e.LineRadialGradient(x, y, r, c1, c2, c3);
          });
      break;
    case Op::FillRadialGradient:
      RadialGradient(
          a, [&](double x, double y, double r) { e.FillRadialGradient(x, y, r); },
          [&](double x, double y, double r, VectorColor c1, VectorColor c2, double p) {
            e.FillRadialGradient(x, y, r, c1, c2, p);
          },
          [&](double x, double y, double r, VectorColor c1, VectorColor c2, VectorColor c3) {
            e.FillRadialGradient(x, y, r, c1, c2, c3);
          });
      break;
    case Op::Translate: {
      std::string_view tx = a.Item("translate x not defined! at line ");
      std::string_view ty = a.RestItem("translate y not defined! at line ");
      // With a 200 wide bitmap, "*" for x translates by 100.
      e.Translate(HalfSideOr(tx, context.BitmapWidth), HalfSideOr(ty, context.BitmapHeight));
      break;
    }
    case Op::Rotate: e.Rotate(Deg2Rad(a.RestNumber("The angle of rotation not defined! at line "))); break;
    case Op::Skew: {
      double sx = a.Number("Skew x not defined! at line ");
      e.Skew(sx, a.RestNumber("Skew y not defined! at line "));
      break;
    }
    case Op::Scale: {
      std::string_view sx = a.Item("The x of scaling is not defined! at line ");
      std::string_view sy = a.RestItem("The y of scaling is not defined! at line ");
      // A "*" gives the ratio of the other side over this one: a 200 wide, 100 high bitmap scales
      // x by 0.5 and y by 2.
      e.Scale(RatioOr(sx, context.BitmapHeight, context.BitmapWidth),
              RatioOr(sy, context.BitmapWidth, context.BitmapHeight));
      break;
    }
    case Op::FlipText: e.FlipText(IsTrue(a.RestItem("flip method not defined! at line "))); break;
    case Op::LineCap: {
      static constexpr E::Cap kCaps[] = {E::CapRound, E::CapSquare, E::CapButt};
      int cap = StrToInt(a.RestItem("Line cap method is not defined! at line "));
      // 0 is round, 1 square, 2 butt through the table; any other number is ignored.
      if (cap >= 0 && cap <= 2) e.LineCap(kCaps[cap]);
      break;
    }
    case Op::LineJoin: {
      static constexpr E::Join kJoins[] = {E::JoinRound, E::JoinMiter, E::JoinBevel};
      int join = StrToInt(a.RestItem("Line join method is not defined! at line "));
      if (join >= 0 && join <= 2) e.LineJoin(kJoins[join]);
      break;
    }
    case Op::AntiAliasGamma: e.AntiAliasGamma(a.RestNumber("AntiAliasGamma Value is not defined! at line ")); break;
    case Op::Viewport: {
      double wx1 = a.Number("ViewPort's left not defined at line ");
      double wy1 = a.Number("ViewPort's Top not defined at line ");
      double wx2 = a.Number("ViewPort's right bottom x not defined at line ");
      double wy2 = a.Number("ViewPort's right bottom y not defined at line ");
      // Four numbers map the window onto the whole bitmap with XMinYMid; eight map it onto the
      // given screen rectangle with XMidYMid.
      if (!a.More()) {
        e.Viewport(wx1, wy1, wx2, wy2, 0, 0, context.BitmapWidth, context.BitmapHeight, E::ViewportOption::XMinYMid);
        break;
      }
      // More has just shown that a word follows, so this empty message is never used.
      double sx1 = a.Number("");
      double sy1 = a.Number("Screen Top's is not defined at line ");
      double sx2 = a.Number("Screen right bottom x's is not defined at line ");
      double sy2 = a.Number("Screen right bottom y's is not defined at line ");
      e.Viewport(wx1, wy1, wx2, wy2, sx1, sy1, sx2, sy2, E::ViewportOption::XMidYMid);
      break;
    }
    // ImageFlip and FillEvenOdd read the flag exactly as it follows the opcode.
    case Op::ImageFlip:
      if (!a.More()) a.Missing("flip method not defined! at line ");
      // The whole text after the opcode is one flag, so "TRUE x" reads as false.
      e.ImageFlip(IsTrue(a.Raw()));
      break;
    case Op::FillEvenOdd:
      if (!a.More()) a.Missing("fill method not defined! at line ");
      e.FillEvenOdd(IsTrue(a.Raw()));
      break;
    case Op::LineCapValue: {
      std::string_view cap = a.Rest();
      // Unlike LineCap, the number is cast straight to E::Cap, and an empty rest means CapRound.
      e.LineCap(static_cast<E::Cap>(cap.empty() ? E::CapRound : StrToInt(cap)));
      break;
    }
    case Op::LineJoinValue: {
      std::string_view join = a.Rest();
      e.LineJoin(static_cast<E::Join>(join.empty() ? E::JoinRound : StrToInt(join)));
      break;
    }
    case Op::Affine: {
      double m[6];
      // Five numbers through OptionalNumber and the sixth as the rest of the line; with three
      // given the message says "just 3/6".
      for (int i = 0; i < 5; ++i) {
        std::optional<double> item = a.OptionalNumber();
        if (!item) {
          if (i == 0) a.Missing("Transformations data not be defined! at line ");
          a.Missing("Transformations data not enough, just " + IntToStr(i) + "/6 at line ");
        }
        m[i] = *item;
      }
      m[5] = a.RestNumber("Transformations data not enough, just 5/6 at line ");
      e.Affine(m[0], m[1], m[2], m[3], m[4], m[5]);
      break;
    }
    case Op::ResetTransformations: e.ResetTransformations(); break;
    default: break;
  }
}

// Opcodes whose arguments are a fixed count of numbers: each number with
// the message shown when it is missing, and the engine call they go to.
struct NumberOpcode {
  // The message count is also the count of numbers read.
  std::vector<std::string_view> missing;
  void (*call)(E&, std::span<const double>);
};

// The most numbers an opcode of the table takes.
constexpr std::size_t kMostNumbers = 8;

const std::map<Op, NumberOpcode>& NumberOpcodes() {
  using N = std::span<const double>;
  // Built once, on the first call.
  static const std::map<Op, NumberOpcode> table = {
      {Op::Line,
       {{"Line's first point x1 is missed! at line ", "Line's first point y1 is missed! at line ",
         "Line's second point x2 is missed! at line ", "Line's second point y2 is missed! at line "},
        [](E& e, N n) { e.Line(n[0], n[1], n[2], n[3]); }}},
      {Op::Ellipse,
       {{"Ellipse's first point x1 is missed! at line ", "Ellipse's first point y1 is missed! at line ",
         "Ellipse's second point x2 is missed! at line ", "Ellipse's second point y2 is missed! at line "},
        [](E& e, N n) { e.Ellipse(n[0], n[1], n[2], n[3]); }}},
      {Op::Arc,
       {{"Arc x not defined! at line ", "Arc y not defined! at line ", "Arc rx not defined! at line ",
         "Arc ry not defined! at line ", "Arc start not defined! at line ", "Arc sweep not defined! at line "},
        [](E& e, N n) { e.Arc(n[0], n[1], n[2], n[3], n[4], n[5]); }}},
      {Op::Triangle,
       {{"Triangle x1 not defined! at line ", "Triangle y1 not defined! at line ", "Triangle x2 not defined! at line ",
         "Triangle y2 not defined! at line ", "Triangle x3 not defined! at line ", "Triangle y3 not defined! at line "},
        [](E& e, N n) { e.Triangle(n[0], n[1], n[2], n[3], n[4], n[5]); }}},
      {Op::Rectangle,
       {{"Rectangle x1 not defined! at line ", "Rectangle y1 not defined! at line ",
         "Rectangle x2 not defined! at line ", "Rectangle y2 not defined! at line "},
        [](E& e, N n) { e.Rectangle(n[0], n[1], n[2], n[3]); }}},
      {Op::MoveTo,
       {{"MoveTo's first point x1 is missed! at line ", "MoveTo's first point y1 is missed! at line "},
        [](E& e, N n) { e.MoveTo(n[0], n[1]); }}},
      {Op::MoveRel,
       {{"MoveRel's first point x1 is missed! at line ", "MoveRel's first point y1 is missed! at line "},
        [](E& e, N n) { e.MoveRel(n[0], n[1]); }}},
      {Op::LineTo,
       {{"LineTo's first point x1 is missed! at line ", "LineTo's first point y1 is missed! at line "},
        [](E& e, N n) { e.LineTo(n[0], n[1]); }}},
      {Op::LineRel,
       {{"LineRel's first point x1 is missed! at line ", "LineRel's first point y1 is missed! at line "},
        [](E& e, N n) { e.LineRel(n[0], n[1]); }}},
      {Op::HorLineTo, {{"HorLineTo's first point x1 is missed! at line "}, [](E& e, N n) { e.HorLineTo(n[0]); }}},
      {Op::HorLineRel, {{"HorLineRel's first point x1 is missed! at line "}, [](E& e, N n) { e.HorLineRel(n[0]); }}},
      {Op::VerLineTo, {{"VerLineTo's first point y1 is missed! at line "}, [](E& e, N n) { e.VerLineTo(n[0]); }}},
      {Op::VerLineRel, {{"VerLineRel's first point y1 is missed! at line "}, [](E& e, N n) { e.VerLineRel(n[0]); }}},
  };
  return table;
}

// The entry of a number opcode, found by its number: every line asks.
const NumberOpcode* FindNumberOpcode(Op op) {
  static const auto index = [] {
    // Indexed by opcode value up to MouseOutSound; opcodes not in the table stay null.
    std::array<const NumberOpcode*, static_cast<std::size_t>(Op::MouseOutSound) + 1> index{};
    for (const auto& [code, entry] : NumberOpcodes()) index.at(static_cast<std::size_t>(code)) = &entry;
    return index;
  }();
  const auto code = static_cast<std::size_t>(op);
  // Codes past the array get null.
  return code < index.size() ? index[code] : nullptr;
}

// Line, Ellipse, Arc, Triangle and Rectangle never reach this switch, as RunLine serves them from
// the table first.
void Shapes(E& e, Op op, Args& a) {
  switch (op) {
    case Op::Text: {
      double x = a.Number("x position needed! at line ");
      double y = a.Number("y position needed! at line ");
      std::string text = a.QuotedText();
      if (text.empty()) a.Missing("Text content needed! at line ");
      // One quote is stripped from each end and "&quot" entities decoded; the flag and the two
      // offsets after the text are optional and, the words being detached, are cut from text.
      text = DecodeQuotEntity(WithoutQuotes(text));
      std::optional<std::string_view> flag = a.Optional(), ddx = a.Optional(), ddy = a.Optional();
      e.Text(x, y, text, flag && IsTrue(*flag), ddx ? StrToFloat(*ddx) : 0, ddy ? StrToFloat(*ddy) : 0);
      break;
    }
    case Op::RoundedRect: {
      // Five, six or eight numbers; words after the eighth are not read. Three numbers give "error
      // code 4", seven give "error code 8".
      std::vector<double> n = Numbers(a, 8);
      if (n.size() < 5) a.Missing("error code " + IntToStr(static_cast<int>(n.size()) + 1) + " at line ");
      if (n.size() == 7) a.Missing("error code 8 at line ");
      if (n.size() == 5) e.RoundedRect(n[0], n[1], n[2], n[3], n[4]);
      else if (n.size() == 6) e.RoundedRect(n[0], n[1], n[2], n[3], n[4], n[5]);
      else e.RoundedRect(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
      break;
    }
    case Op::Star: {
      double cx = a.Number("Star x not defined! at line ");
      double cy = a.Number("Star y not defined! at line ");
      double r1 = a.Number("Star r1 not defined! at line ");
      double r2 = a.Number("Star r2 not defined! at line ");
      double start = a.Number("Star StartAngle not defined! at line ");
      int rays = a.Integer("Star numRays not defined! at line ");
      e.Star(cx, cy, r1, r2, Deg2Rad(start), rays);
      break;
    }
    case Op::Curve: {
      double x1 = a.Number("Curve x1 not defined! at line ");
      double y1 = a.Number("Curve y1 not defined! at line ");
      double x2 = a.Number("Curve x2 not defined! at line ");
      double y2 = a.Number("Curve y2 not defined! at line ");
      double x3 = a.Number("Curve x3 not defined! at line ");
      double y3 = a.Number("Curve y3 not defined! at line ");
      // Six or eight numbers: a seventh alone ends the pass with the eight-data message, and more
      // than eight fail to convert in RestNumber.
      if (!a.More()) {
        e.Curve(x1, y1, x2, y2, x3, y3);
        break;
      }
      double x4 = a.Number("");
      double y4 = a.RestNumber("Curve need eigth data if more than six! at line ");
      e.Curve(x1, y1, x2, y2, x3, y3, x4, y4);
      break;
    }
    case Op::Polygon: e.Polygon(Points(a, "Polygon points number need even! at line ")); break;
    case Op::Polyline: e.Polyline(Points(a, "Polyline points number need even! at line ")); break;
    default: break;
  }
}

void Paths(E& e, Op op, Args& a) {
  switch (op) {
    case Op::NoFill: e.NoFill(); break;
    case Op::NoLine: e.NoLine(); break;
    case Op::ClosePolygon: e.ClosePolygon(); break;
    case Op::DrawPath: {
      // An empty rest means flag 0; numbers outside 0 to 3 are ignored.
      std::string_view flag = a.Rest();
      int f = flag.empty() ? 0 : StrToInt(flag);
      if (f >= 0 && f <= 3) e.DrawPath(static_cast<E::DrawPathFlag>(f));
      break;
    }
    case Op::ResetPath: e.ResetPath(); break;
    case Op::ArcTo:
    case Op::ArcRel: {
      const std::string name = op == Op::ArcTo ? "ArcTo" : "ArcRel";
      double rx = a.Number(name + " rx not defined! at line ");
      double ry = a.Number(name + " ry not defined! at line ");
      double angle = Deg2Rad(a.Number(name + " angle not defined! at line "));
      // The flags are "TRUE" in any case; anything else is false.
      bool large = IsTrue(a.Item(name + " largeflag not defined! at line "));
      bool sweep = IsTrue(a.Item(name + " sweepflag not defined! at line "));
      double x = a.Number(name + " dx not defined! at line ");
      double y = a.Number(name + " dy not defined! at line ");
      if (op == Op::ArcTo) e.ArcTo(rx, ry, angle, large, sweep, x, y);
      else e.ArcRel(rx, ry, angle, large, sweep, x, y);
      break;
    }
    case Op::QuadricCurveTo:
    case Op::QuadricCurveRel: {
      const std::string name = op == Op::QuadricCurveTo ? "QuadricCurveTo" : "QuadricCurveRel";
      double n1 = a.Number(name + "'s first point xTo/xCtrl is missed! at line ");
      double n2 = a.Number(name + "'s first point yTo/yCtrl is missed! at line ");
      // Two numbers or four; after a third, the fourth takes the rest of the line.
      if (!a.More()) {
        if (op == Op::QuadricCurveTo) e.QuadricCurveTo(n1, n2);
        else e.QuadricCurveRel(n1, n2);
        break;
      }
      double n3 = a.Number("");
      double n4 = a.RestNumber(name + " error at line ");
      if (op == Op::QuadricCurveTo) e.QuadricCurveTo(n1, n2, n3, n4);
      else e.QuadricCurveRel(n1, n2, n3, n4);
      break;
    }
    case Op::CubicCurveTo:
    case Op::CubicCurveRel: {
      double n1 = a.Number("Curve xCtrl1 not defined! at line ");
      double n2 = a.Number("Curve yCtrl1 not defined! at line ");
      double n3 = a.Number("Curve xCtrl2 not defined! at line ");
      double n4 = a.Number("Curve yCtrl2 not defined! at line ");
      // Four numbers or six; the sixth is read as one item, so words after it are not read.
      if (!a.More()) {
        if (op == Op::CubicCurveTo) e.CubicCurveTo(n1, n2, n3, n4);
        else e.CubicCurveRel(n1, n2, n3, n4);
        break;
      }
      double n5 = a.Number("");
      double n6 = a.Number("Curve yTo not defined! at line ");
      if (op == Op::CubicCurveTo) e.CubicCurveTo(n1, n2, n3, n4, n5, n6);
      else e.CubicCurveRel(n1, n2, n3, n4, n5, n6);
      break;
    }
    default: break;
  }
}

void RunLine(E& e, Op op, Args& a, DrawContext& context) {
  // The fixed-number table is asked first, so Line (202) runs from it although it lies in the
  // Shapes range.
  if (const NumberOpcode* fixed = FindNumberOpcode(op)) {
    std::array<double, kMostNumbers> n;
    std::size_t count = 0;
    // Numbers are read in table order; the first absent one ends the pass with its own message.
    for (std::string_view missing : fixed->missing) n.at(count++) = a.Number(missing);
    fixed->call(e, std::span<const double>(n.data(), count));
  } else if (op >= Op::ClearAll && op <= Op::ResetTransformations) Attributes(e, op, a, context);
  else if (op >= Op::Text && op <= Op::Polyline) Shapes(e, op, a);
  else if ((op >= Op::NoFill && op <= Op::ResetPath) || (op >= Op::MoveTo && op <= Op::CubicCurveRel)) Paths(e, op, a);
  else if (op == Op::TransformImage || op == Op::TransformImagePath)
    TransformImage(e, a, context, op == Op::TransformImagePath);
  else if (op == Op::CopyImage) CopyImage(e, a, context);
  else if (op == Op::MouseInSound || op == Op::MouseOutSound) {
    // The rest of the line is the sound's name, stored only where the context gives a string for
    // it.
    std::string_view name = a.RestItem("There is no sound handle defined! at line ");
    std::string* sound = op == Op::MouseInSound ? context.MouseInSound : context.MouseOutSound;
    if (sound) *sound = std::string(name);
  }
}

// The opcodes that draw or set something; lines with any other opcode do
// nothing.
bool Known(std::int64_t op) {
  // The known ranges are 0 to 27, 201 to 211, 301 to 305, 501 to 514, 600 to 602 and 900 to 901.
  const auto in = [op](Op first, Op last) { return op >= static_cast<int>(first) && op <= static_cast<int>(last); };
  return in(Op::ClearAll, Op::ResetTransformations) || in(Op::Text, Op::Polyline) || in(Op::NoFill, Op::ResetPath) ||
         in(Op::MoveTo, Op::CubicCurveRel) || in(Op::TransformImage, Op::CopyImage) ||
         in(Op::MouseInSound, Op::MouseOutSound);
}

// The opcode of a line kept because it does not convert.
constexpr std::int32_t kUnconverted = -1;

// How the words of a line read, each as CutItem cuts it off.
void PrepareWords(std::string_view rest, std::vector<Word>& words) {
  // Each word gets its number reading, its integer reading (which also counts as a colour), or
  // failing that an integer reading with "#" as "$", which counts as a colour only; integer is 0
  // when neither reads.
  while (std::optional<std::string_view> item = CutView(rest)) {
    Word word;
    if (TryStrToFloat(*item, word.number)) word.reads |= kNumber;
    int value = 0;
    if (TryStrToInt(*item, value)) word.reads |= kInteger | kColour;
    else if (TryStrToInt(gbk::replaceChar(*item, '#', '$'), value)) word.reads |= kColour;
    word.integer = value;
    words.push_back(word);
  }
}

}  // namespace

void PreparedDrawProgram::Clear() {
  // shrink_to_fit gives the memory back, so HeldBytes, which counts capacity, falls with it.
  ++version_;
  lineCount_ = 0;
  lines_.clear();
  lines_.shrink_to_fit();
  words_.clear();
  words_.shrink_to_fit();
}

// Every line counts in lineCount_, skipped ones too. Empty and "//" lines get no record, and an
// opcode that does not convert gets a kUnconverted record over the whole line. A number that is
// not Known is dropped, while a known one gets a record over its arguments and its words.
void PreparedDrawProgram::Prepare(std::string_view text) {
  Clear();
  const auto offset = [text](std::string_view part) { return static_cast<std::uint32_t>(part.data() - text.data()); };
  ForEachLine(text, [&](std::string_view raw) {
    ++lineCount_;
    std::string_view line = TrimView(raw);
    if (line.empty() || line.starts_with("//")) return;
    const std::string_view whole = line;
    const std::string opcode = CutItem(line, ' ');
    const std::uint32_t end = offset(whole) + static_cast<std::uint32_t>(whole.size());
    int op = 0;
    if (!TryStrToInt(opcode, op)) {
      // The record starts at the opcode, so Run can convert it again and fail the same way.
      lines_.push_back({offset(whole), end, static_cast<std::uint32_t>(words_.size()), kUnconverted});
      return;
    }
    if (!Known(op)) return;
    // With nothing after the opcode the cut leaves an empty view.
    const std::uint32_t begin = line.empty() ? end : offset(line);
    // E.g. "3 2" gives op 3, arguments from "2", and one word starting at the current word count.
    lines_.push_back({begin, end, static_cast<std::uint32_t>(words_.size()), op});
    PrepareWords(line, words_);
  });
  // Drops the growth slack that HeldBytes would otherwise count.
  lines_.shrink_to_fit();
  words_.shrink_to_fit();
}

std::int64_t PreparedDrawProgram::HeldBytes() const {
  return static_cast<std::int64_t>(lines_.capacity() * sizeof(Line) + words_.capacity() * sizeof(Word));
}

// Returns false when a PassEnd ended the pass or the text is shorter than a record needs, and true
// when every line ran; lines before a failing one have already drawn.
bool PreparedDrawProgram::Run(VectorEngine& engine, std::string_view text, DrawContext& context) const {
  try {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      // A text other than the prepared one is not read past its end.
      if (line.restEnd > text.size()) return false;
      std::string_view rest = text.substr(line.restBegin, line.restEnd - line.restBegin);
      if (line.op == kUnconverted) {
        StrToInt(CutItem(rest, ' '));  // fails as the line's opcode did
        continue;
      }
      // A line's words end where the next record's begin; kUnconverted records add none.
      const std::uint32_t endWord =
          i + 1 < lines_.size() ? lines_[i + 1].firstWord : static_cast<std::uint32_t>(words_.size());
      Args args(text, rest, std::span<const Word>(words_).subspan(line.firstWord, endWord - line.firstWord));
      RunLine(engine, static_cast<Op>(line.op), args, context);
    }
  } catch (const PassEnd& end) {
    // The pass's message goes to the current DialogService.
    Current<DialogService>().ShowMessage(end.message);
    return false;
  }
  return true;
}

void RunDrawProgram(VectorEngine& engine, std::string_view text, DrawContext& context) {
  PreparedDrawProgram program;
  program.Prepare(text);
  // Run's result is not used here.
  program.Run(engine, text, context);
}
