#pragma once
// A list of text lines. Text splits at CR, LF and CR LF; joining writes
// CR LF after every line, as the class library's list does.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// Hands each line of `text` to `line`, split as SetText splits it, without
// copying the lines.
void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& line);
// The text as SetText then Text give it back, every line ended by CR LF,
// made without a string for each line.
std::string LinesText(std::string_view text);

class TStringList {
public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int i) const { return lines_.at(static_cast<std::size_t>(i)); }
  std::string& operator[](int i) { return lines_.at(static_cast<std::size_t>(i)); }
  int Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  // Index of the first line equal to `line` ignoring ASCII case, or -1.
  int IndexOf(std::string_view line) const;

  std::string Text() const;
  void SetText(std::string_view text);

  void LoadFromFile(const std::filesystem::path& file);
  void SaveToFile(const std::filesystem::path& file) const;
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  const std::vector<std::string>& Lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
};
