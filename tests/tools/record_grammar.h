#pragma once
// Record files drawn from the grammar of the record text, each from its
// seed (the same seed gives the same record on every machine): the eleven
// header lines with any text a line may hold, moves of every kind with
// extra stones, comments, marks and nested variations, a solution and
// reference blocks, and the move text cut into lines anywhere. Comments
// hold every character the grammar allows them (";", "[", "]", "<" as the
// writer writes it, "&#LT", GBK text and GBK characters whose second byte
// is "[" or "]"). Moves are
// written in the form the writer writes, points never repeat along a path
// and handicaps fit their board, so that the board lays every move and
// the record writes back as it reads.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "goboard/coords.h"
#include "goboard/rules/handicap.h"

struct TGeneratedRecord {
  std::string Text;
  int MainMoves = 0;
};

class TRecordGrammar {
public:
  explicit TRecordGrammar(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}

  TGeneratedRecord Record() {
    size_ = Pick({19, 19, 19, 9, 13, 2 + Below(20)});
    TGeneratedRecord record;
    std::string text = std::to_string(size_) + "\r\n";
    const std::string ranks[] = {"", "[9p]", "[1d]", "[\xB3\xF5\xB6\xCE]"};
    const std::string header[] = {
        Below(2) ? "2024-05-01" : Field(),
        Field() + ranks[Below(4)],
        // A player named like a move is still a player.
        Below(4) ? Field() + ranks[Below(4)] : "B[9p]",
        Field(),
        Field(),
        Field(),
        Pick<std::string>({"6.5", "7.5", "0", Field()}),
        std::to_string(Below(256)),
        std::to_string(Below(256)),
        Field(),
    };
    for (const std::string& line : header) text += line + "\r\n";
    std::set<int> used;
    std::string main = Line(1 + Below(12), 0, used, true);
    record.MainMoves = moves_;
    text += CutIntoLines(main);
    if (Below(2)) text += Block("<M ", Line(1 + Below(6), 0, Empty(), false), " /M>");
    for (int refs = Below(4); refs > 0; --refs) text += Block("<R ", Line(Below(5), 0, Empty(), false), " /R>");
    record.Text = text;
    return record;
  }

private:
  static std::set<int> Empty() { return {}; }

  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  template <class T>
  T Pick(std::initializer_list<T> items) {
    return *(items.begin() + Below(static_cast<int>(items.size())));
  }

  // One character a text may hold; never a line break, never ">".
  std::string Character() {
    static constexpr std::string_view kAscii =
        " !\"#$%&'()*+,-./0123456789:;<=?@ABCDEFGHJKLMNOPQRSTUVWXYZ[\\]^_`az{|}~";
    static constexpr std::string_view kGbk[] = {"\xBA\xDA", "\xB0\xD7", "\xC6\xE5", "\xD7\xD3", "\x81\x5B",
                                                "\x81\x5D", "\x81\x5C", "\xA1\xA1", "\xA3\xBC"};
    if (Below(4) == 0) return std::string(kGbk[Below(std::size(kGbk))]);
    return std::string(1, kAscii[static_cast<std::size_t>(Below(static_cast<int>(kAscii.size())))]);
  }

  // A text with no mark of a solution or reference block, also with the
  // blank that follows a comment: the reader cuts those out of the whole
  // file first.
  std::string Text(int least) {
    std::string text;
    for (int n = least + Below(12); n > 0; --n) text += Character();
    text += ' ';
    for (std::string_view mark : {"<M ", "<R "})
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text[at] = '(';
    text.pop_back();
    return text;
  }
  std::string Field() { return Text(0); }
  // A comment's text as the writer writes it: the comment pane would take
  // a "<" for the start of a tag.
  static std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '<' ? std::string("&#LT") : std::string(1, c);
    return out;
  }

  std::string Letters(int column, int row) {
    // "VV" reads as XWAIT; the writer writes that stone in lower case.
    if (column == 21 && row == 21) return "vv";
    return CoordLetter(column) + CoordLetter(row);
  }

  // A free point of the path, marked as used; 0 when the board is full.
  int FreePoint(std::set<int>& used) {
    if (static_cast<int>(used.size()) >= size_ * size_) return 0;
    for (;;) {
      const int point = 1 + Below(size_ * size_);
      if (used.insert(point).second) return point;
    }
  }
  std::string PointLetters(int point) { return Letters((point - 1) % size_ + 1, (point - 1) / size_ + 1); }

  std::string Move(int depth, std::set<int>& used, bool handicapMayCome) {
    // A variation starts from the position before the move it replaces.
    const std::set<int> before = used;
    std::string move = Below(2) ? "B[" : "W[";
    const int kind = Below(20);
    if (handicapMayCome && kind == 0) {
      const int stones = Below(10);
      const THandicapSetup setup = HandicapSetup(size_, stones);
      if (setup.Possible) {
        for (int i = 0; i < setup.Count; ++i) used.insert(setup.Points[i].Row * size_ + setup.Points[i].Column + 1);
        move += "Z" + std::to_string(stones);
      } else {
        move += "WW";
      }
    } else if (kind == 1) {
      move += "WW";
    } else if (kind == 2) {
      move += "XX";
    } else if (kind == 3) {
      move += "VV";
    } else if (const int point = FreePoint(used); point == 0) {
      move += "WW";
    } else {
      move += PointLetters(point);
      for (int extra = Below(4) == 0 ? 1 + Below(2) : 0; extra > 0; --extra)
        if (const int stone = FreePoint(used); stone != 0) move += (Below(2) ? "B" : "W") + PointLetters(stone);
    }
    move += "]";
    if (Below(5) < 2) move += "<C " + Escaped(Text(1)) + " /C>";
    if (Below(5) == 0) {
      move += "<T ";
      for (int marks = 1 + Below(3); marks > 0; --marks)
        move += Pick({'0', '1', '2', 'A', 'T'}) + Letters(1 + Below(size_), 1 + Below(size_));
      move += " /T>";
    }
    if (depth < 3 && Below(6) == 0) {
      const int count = 1 + Below(3);
      move += std::to_string(count);
      for (int v = 0; v < count; ++v) move += "<V " + Line(1 + Below(4), depth + 1, before, false) + " /V>";
    }
    return move + ";";
  }

  // `moves` moves of a line at nesting `depth`; the main line counts its
  // moves.
  std::string Line(int moves, int depth, std::set<int> used, bool main) {
    std::string text;
    for (int n = 0; n < moves; ++n) {
      text += Move(depth, used, main && n == 0);
      if (main) moves_ = n + 1;
    }
    return text;
  }

  // Lines of any length, never splitting a GBK character.
  std::string CutIntoLines(std::string_view text) {
    std::string out;
    while (!text.empty()) {
      std::size_t take = std::min<std::size_t>(text.size(), static_cast<std::size_t>(1 + Below(80)));
      std::size_t at = 0;
      while (at < take) at += static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
      out.append(text.substr(0, at)).append("\r\n");
      text.remove_prefix(at);
    }
    return out;
  }

  std::string Block(std::string_view open, const std::string& moves, std::string_view close) {
    if (Below(2)) return std::string(open) + moves + std::string(close) + "\r\n";
    return std::string(open) + "\r\n" + CutIntoLines(moves) + std::string(close) + "\r\n";
  }

  std::uint32_t state_;
  int size_ = 19;
  int moves_ = 0;
};
