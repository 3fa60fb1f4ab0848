#include "goboard/record/sgfexport.h"

#include <map>
#include <tuple>

#include "base/gbk.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/record/steplist.h"
#include "goboard/rules/handicap.h"
#include "goboard/rules/stonecolour.h"

namespace {

// An SGF property value: the record's GBK text in UTF-8 (the file declares
// CA[UTF-8]), with "]" and "\" escaped. UTF-8 never puts those bytes inside
// a character, as GBK does (乗 is 81 5C, 乚 81 5D), so readers that read
// byte by byte get every value whole. Bytes that form no GBK character
// become U+FFFD.
std::string Value(std::string_view text) {
  std::string out = "[";
  for (char c : gbk::toUtf8(text)) {
    if (c == ']' || c == '\\') out += '\\';
    out += c;
  }
  out += ']';
  return out;
}

class TSgfWriter {
public:
  explicit TSgfWriter(int size) : size_(size) {}

  // The SGF letters of a record point (column and row 1-based, rows counted
  // from the bottom); empty when the point is off the board.
  std::string Point(int column, int row) const {
    if (column < 1 || column > size_ || row < 1 || row > size_) return {};
    return {Letter(column - 1), Letter(size_ - row)};
  }

  std::string MoveNode(const TSingleStep& step) const {
    std::string node;
    const char* colour = step.Colour == stonecolour::Black ? "B" : "W";
    if (step.Row == RowPass) {
      node.append(colour).append(size_ <= 19 ? "[tt]" : "[]");
    } else if (step.Row == RowHandicap) {
      node = HandicapProperties(step.Column);
    } else if (step.IsStone()) {
      // A stone off the board has no SGF point; its node keeps the comment.
      if (const std::string point = Point(step.Column, step.Row); !point.empty())
        node.append(colour).append("[").append(point).append("]");
    }
    if (!step.Comment.empty()) node.append("C").append(Value(step.Comment));
    node += ';';
    return node;
  }

  // Extra stones become a setup node after the move; a point set twice
  // keeps its last colour.
  std::string SetupNode(const TSingleStep& step) const {
    std::map<std::string, char> stones;
    const std::string& extra = step.ExtraStones;
    for (std::size_t i = 0; i + 3 <= extra.size(); i += 3) {
      std::string point = Point(LetterToCoord(extra[i + 1]), LetterToCoord(extra[i + 2]));
      if (!point.empty()) stones[point] = extra[i] == 'B' ? 'B' : 'W';
    }
    if (stones.empty()) return {};
    std::string black, white;
    for (const auto& [point, colour] : stones) (colour == 'B' ? black : white) += "[" + point + "]";
    return (black.empty() ? "" : "AB" + black) + (white.empty() ? "" : "AW" + white) + ";";
  }

private:
  // Lines 0 to 25 are "a" to "z", 26 to 51 "A" to "Z".
  static char Letter(int line) { return static_cast<char>(line < 26 ? 'a' + line : 'A' + line - 26); }

  std::string HandicapProperties(int stones) const {
    const THandicapSetup setup = HandicapSetup(size_, stones);
    if (setup.Count == 0) return {};
    std::string text;
    if (setup.Count >= 2) text.append("HA[").append(IntToStr(setup.Count)).append("]");
    text += "AB";
    for (int i = 0; i < setup.Count; ++i)
      text.append("[").append(Point(setup.Points[i].Column + 1, setup.Points[i].Row + 1)).append("]");
    return text;
  }

  int size_;
};

}  // namespace

std::string RecordToSgf(std::string_view recordText) {
  TStringList lines;
  lines.SetText(recordText);
  auto header = [&lines](int i) { return i < lines.Count() ? lines[i] : std::string(); };

  int size = StrToIntDef(Trim(header(0)), 19);
  if (size < 1 || size > 52) size = 19;
  const TSgfWriter writer(size);

  std::string out = "(;GM[1]FF[4]CA[UTF-8]SZ[" + IntToStr(size) + "]\r\n";
  out += "EV" + Value(header(5)) + "\r\n";
  out += "DT" + Value(header(1)) + "\r\n";
  // A player line is the name, or the name, "[", the rank and "]".
  for (auto [line, name, rank] : {std::tuple{2, "PW", "WR"}, std::tuple{3, "PB", "BR"}}) {
    const std::string player = header(line);
    const std::size_t open = gbk::find(player, '[');
    out += name + Value(player.substr(0, open)) + "\r\n";
    if (open == std::string::npos) continue;
    std::string_view value = std::string_view(player).substr(open + 1);
    if (!value.empty() && value.back() == ']' && gbk::isCharStart(value, value.size() - 1)) value.remove_suffix(1);
    out += rank + Value(value) + "\r\n";
  }
  double komi;
  if (TryStrToFloat(header(7), komi)) out += "KM" + Value(Trim(header(7))) + "\r\n";
  out += "RE" + Value(header(10)) + ";\r\n";

  std::string moves;
  for (int i = 11; i < lines.Count(); ++i) moves += lines[i];
  TStepList line;
  try {
    line.ParseText(moves);
  } catch (const EConvertError&) {
    // The moves read before a damaged one are exported.
  }
  for (int n = 1; n <= line.Count(); ++n) {
    const TSingleStep& step = line.StepAt(n);
    out += writer.MoveNode(step) + "\r\n";
    if (step.IsStone())
      if (std::string setup = writer.SetupNode(step); !setup.empty()) out += setup + "\r\n";
  }
  out += ")\r\n";
  return out;
}
