/*
 * Parses one SGF game tree into nested SgfTree and SgfNode values, then checks it. Read resets the
 * cursor and the error; ReadTree and ReadProperties then consume the text recursively as at_
 * advances, and CheckTree walks the finished tree. size_ comes from the root's SZ before any point
 * is checked. Every failure goes through Fail, which records the reason with the byte offset and
 * returns false, so each step can return it directly.
 */
#pragma once
// A small, strict SGF reader for the tests, reading byte by byte as most SGF
// programs do: the FF[4] grammar, "\" escapes, every value valid UTF-8 as
// the root's CA[UTF-8] declares, and the checks of FF[4] that our files
// must pass.
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Maps each property id to its values in file order; Get gives the first value, or an empty string
// when the id is absent.
struct SgfNode {
  std::map<std::string, std::vector<std::string>> props;

  bool Has(const std::string& id) const { return props.count(id) != 0; }
  std::string Get(const std::string& id) const { return Has(id) ? props.at(id).front() : std::string(); }
};

// The node sequence comes first; children are the variations that follow it.
struct SgfTree {
  std::vector<SgfNode> nodes;
  std::vector<SgfTree> children;
};

class SgfReader {
public:
  // One game tree; nothing when the text is no valid SGF (see Error()).
  std::optional<SgfTree> Read(std::string_view text) {
    // All state is reset, so one reader can parse several texts in turn.
    text_ = text;
    at_ = 0;
    error_.clear();
    SkipBlanks();
    SgfTree tree;
    if (!ReadTree(tree)) return std::nullopt;
    SkipBlanks();
    if (at_ != text_.size()) {
      Fail("text after the game tree");
      return std::nullopt;
    }
    if (!CheckTree(tree, true)) return std::nullopt;
    return tree;
  }
  const std::string& Error() const { return error_; }

private:
  bool Fail(std::string why) {
    error_ = why + " at byte " + std::to_string(at_);
    return false;
  }
  // Every byte up to 0x20 counts as a blank, control bytes too.
  void SkipBlanks() {
    while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= 0x20) ++at_;
  }
  bool Eat(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool ReadTree(SgfTree& tree) {
    if (!Eat('(')) return (Fail("no '('"));
    while (Eat(';')) {
      SgfNode node;
      if (!ReadProperties(node)) return false;
      tree.nodes.push_back(std::move(node));
    }
    // Variations may follow only after at least one node.
    if (tree.nodes.empty()) return (Fail("a game tree without nodes"));
    SkipBlanks();
    while (at_ < text_.size() && text_[at_] == '(') {
      tree.children.emplace_back();
      if (!ReadTree(tree.children.back())) return false;
      SkipBlanks();
    }
    if (!Eat(')')) return (Fail("no ')'"));
    return true;
  }
  bool ReadProperties(SgfNode& node) {
    for (;;) {
      SkipBlanks();
      std::string id;
      while (at_ < text_.size() && text_[at_] >= 'A' && text_[at_] <= 'Z') id += text_[at_++];
      if (id.empty()) return true;
      if (node.Has(id)) return (Fail("property " + id + " twice in a node"));
      auto& values = node.props[id];
      while (Eat('[')) {
        std::string value;
        for (;;) {
          if (at_ >= text_.size()) return (Fail("unterminated value of " + id));
          const auto c = static_cast<unsigned char>(text_[at_]);
          // A backslash takes the next byte as it is; a backslash on the last byte is kept and the
          // value then runs unterminated.
          if (c == '\\' && at_ + 1 < text_.size()) {
            value += text_[at_ + 1];
            at_ += 2;
          } else if (c == ']') {
            ++at_;
            break;
          } else {
            value += static_cast<char>(c);
            ++at_;
          }
        }
        if (!IsUtf8(value)) return (Fail("a value of " + id + " that is no UTF-8"));
        values.push_back(value);
      }
      if (values.empty()) return (Fail("property " + id + " without a value"));
    }
  }
  static bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      // The lead byte sets the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
      // four; each following byte must be 10xxxxxx. For 0xC3 0xA9, 0xC3 >> 5 is 6, giving two
      // bytes.
      const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
      if (length == 0 || i + length > text.size()) return false;
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
      i += length;
    }
    return true;
  }
  bool CheckPoint(const std::string& value, bool move) {
    // Moves accept an empty value or "tt" up to 19 lines as a pass; setup points never do.
    if (move && (value.empty() || (value == "tt" && size_ <= 19))) return true;
    if (value.size() != 2) return (Fail("point '" + value + "'"));
    for (char c : value) {
      const int line = c >= 'a' && c <= 'z' ? c - 'a' : c >= 'A' && c <= 'Z' ? c - 'A' + 26 : 99;
      if (line >= size_) return (Fail("point '" + value + "' off the board"));
    }
    return true;
  }
  bool CheckTree(const SgfTree& tree, bool root) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
      const SgfNode& node = tree.nodes[i];
      const bool isRoot = root && i == 0;
      if (isRoot) {
        if (node.Get("GM") != "1" || node.Get("FF") != "4" || node.Get("CA") != "UTF-8")
          return (Fail("root without GM[1]FF[4]CA[UTF-8]"));
        // SZ is required: without it size_ is 0 and the check fails.
        size_ = node.Has("SZ") ? std::stoi(node.Get("SZ")) : 0;
        if (size_ < 1 || size_ > 52) return (Fail("bad SZ"));
      } else {
        for (const char* rootOnly : {"GM", "FF", "CA", "SZ"})
          if (node.Has(rootOnly)) return (Fail(std::string(rootOnly) + " outside the root"));
      }
      const bool move = node.Has("B") || node.Has("W");
      if (node.Has("B") && node.Has("W")) return (Fail("two moves in a node"));
      if (move && (node.Has("AB") || node.Has("AW") || node.Has("AE"))) return (Fail("move and setup in one node"));
      std::set<std::string> setup;
      for (const auto& [id, values] : node.props) {
        const bool isMove = id == "B" || id == "W";
        const bool isSetup = id == "AB" || id == "AW" || id == "AE";
        if (isMove && values.size() != 1) return (Fail("a move with several values"));
        if (!isMove && !isSetup) continue;
        for (const auto& v : values) {
          if (!CheckPoint(v, isMove)) return false;
          if (isSetup && !setup.insert(v).second) return (Fail("point set twice: " + v));
        }
      }
      if (node.Has("KM")) {
        char* end = nullptr;
        const std::string km = node.Get("KM");
        std::strtod(km.c_str(), &end);
        // The whole value must parse, so "6.5" passes and "6.5x" fails.
        if (km.empty() || *end != '\0') return (Fail("KM is no number"));
      }
    }
    for (const auto& child : tree.children)
      if (!CheckTree(child, false)) return false;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int size_ = 19;
  std::string error_;
};
