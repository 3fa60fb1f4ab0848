// TQipu: the record file: eleven header lines, the main line's move text in
// pieces of 64 bytes, then the "<M " block of the main solution and one
// "<R " block per reference line.
#include <algorithm>

#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "goboard/record/movetext.h"
#include "goboard/record/qipu.h"
#include "goboard/record/sgfexport.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The reader cuts the solution and reference blocks out of the whole text
// before it looks at lines, so no other text may hold their marks. The
// full-width brackets keep such a text readable.
std::string GuardBlockMarks(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "<M ", "\xA3\xBCM ");
  ReplaceAll(out, "<R ", "\xA3\xBCR ");
  ReplaceAll(out, " /M>", " /M\xA3\xBE");
  ReplaceAll(out, " /R>", " /R\xA3\xBE");
  return out;
}

// A header field is one line of the file.
std::string HeaderLine(std::string_view field) {
  std::string line(field);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return GuardBlockMarks(line);
}

// Lines of at most 64 bytes; a piece whose 64 bytes hold an odd number of
// bytes with the high bit set takes one more, so that a double-byte
// character is not split.
void AppendPieces(std::string& out, std::string_view text) {
  while (!text.empty()) {
    std::size_t take = text.size();
    if (take > 64) {
      auto high = std::count_if(text.begin(), text.begin() + 64, [](char c) { return (c & 0x80) != 0; });
      take = high % 2 ? 65 : 64;
    }
    out.append(text.substr(0, take));
    out.append(kCrLf);
    text.remove_prefix(take);
  }
}

void AppendBlock(std::string& out, std::string_view open, std::string_view text, std::string_view close) {
  out.append(open).append(kCrLf);
  // The reader drops the line breaks of a block before it reads it.
  AppendPieces(out, GuardBlockMarks(RemoveLineBreaks(text)));
  out.append(close).append(kCrLf);
}

// Cuts the block from `open` through the next `close` out of `text` and
// gives its content without line breaks.
std::string CutBlock(std::string& text, std::size_t at, std::string_view close) {
  std::size_t end = text.find(close, at);
  if (end == std::string::npos)
    throw EConvertError("the record block \"" + text.substr(at, 3) + "\" has no end \"" + std::string(close) + "\"");
  std::size_t start = std::min(at + 3, end);
  std::string content = RemoveLineBreaks(std::string_view(text).substr(start, end - start));
  text.erase(at, end + close.size() - at);
  return content;
}

int HeaderNumber(const std::vector<std::string>& lines, std::size_t index) {
  return index < lines.size() ? StrToInt(Trim(lines[index])) : 0;
}

std::string HeaderLineAt(const std::vector<std::string>& lines, std::size_t index) {
  return index < lines.size() ? lines[index] : "";
}

}  // namespace

TQipuFileParts SplitQipuFile(std::string_view source) {
  TQipuFileParts parts;
  std::string text(source);
  if (std::size_t at = text.find("<M "); at != std::string::npos) parts.SolutionText = CutBlock(text, at, " /M>");
  for (std::size_t at = text.find("<R "); at != std::string::npos; at = text.find("<R ", at))
    parts.RefTexts.push_back(CutBlock(text, at, " /R>"));

  // Leading blanks and trailing line breaks go; the last line keeps its
  // own blanks.
  std::string_view body = text;
  while (!body.empty() && static_cast<unsigned char>(body.front()) <= 0x20) body.remove_prefix(1);
  while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.remove_suffix(1);
  TStringList lines;
  lines.SetText(body);
  for (int i = 0; i < lines.Count(); ++i) {
    if (i < TQipu::HeaderLineCount) parts.HeaderLines.push_back(lines[i]);
    else parts.MainText += lines[i];
  }
  return parts;
}

void TQipu::LoadFromText(std::string_view source) {
  Clear();
  MainText.clear();
  SolutionText.clear();
  for (auto& ref : RefTexts) ref.clear();
  LineMode = RefIndex = RefCount = 0;

  TQipuFileParts parts = SplitQipuFile(source);
  SolutionText = std::move(parts.SolutionText);
  for (std::string& ref : parts.RefTexts)
    if (RefCount < MaxRefs) RefTexts[RefCount++] = std::move(ref);

  // Missing trailing header lines read as empty.
  const std::vector<std::string>& lines = parts.HeaderLines;
  BoardSize = StrToInt(Trim(HeaderLineAt(lines, 0)));
  std::string* fields[] = {&GameDate, &White, &Black, &Remarks, &GameName, &Commentator, &Komi};
  for (std::size_t i = 0; i < 7; ++i) *fields[i] = HeaderLineAt(lines, i + 1);
  Line8Value = static_cast<std::uint8_t>(HeaderNumber(lines, 8));
  Line9Value = static_cast<std::uint8_t>(HeaderNumber(lines, 9));
  Result = HeaderLineAt(lines, 10);
  ParseText(parts.MainText);
}

void TQipu::LoadFromFile(const std::filesystem::path& file) {
  LoadFromText(ReadFileBytes(file));
  SendOut(OnChange, White + "$" + Black + "$" + Result + "$");
}

void TQipu::LoadFromStream(TStream& stream) {
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, stream.Size() - stream.Position())), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  LoadFromText(bytes);
}

std::string TQipu::HeaderText() const {
  std::string out = IntToStr(BoardSize) + std::string(kCrLf);
  for (const std::string* field : {&GameDate, &White, &Black, &Remarks, &GameName, &Commentator, &Komi})
    out.append(HeaderLine(*field)).append(kCrLf);
  out.append(IntToStr(Line8Value)).append(kCrLf);
  out.append(IntToStr(Line9Value)).append(kCrLf);
  out.append(HeaderLine(Result)).append(kCrLf);
  return out;
}

std::string TQipu::BodyText() const {
  std::string out;
  AppendPieces(out, MainText);
  if (!SolutionText.empty()) AppendBlock(out, "<M ", SolutionText, " /M>");
  for (int i = 0; i < RefCount && i < MaxRefs; ++i) AppendBlock(out, "<R ", RefTexts[i], " /R>");
  return out;
}

std::string TQipu::FileText() {
  StoreLiveLine();
  return HeaderText() + BodyText();
}

std::string TQipu::RecordText() { return Trim(FileText()); }

std::string TQipu::RecordBody() {
  StoreLiveLine();
  return Trim(BodyText());
}

bool TQipu::SaveToFile(const std::filesystem::path& file, bool sgf, FileMode mode) {
  if (file.empty()) return false;
  if (!sgf) {
    WriteFileBytes(file, FileText(), mode);
    return true;
  }
  const std::string text = SgfText();
  if (text.empty()) return false;
  WriteFileBytes(file, text, mode);
  return true;
}

std::string TQipu::SgfText() {
  StoreLiveLine();
  return MainText.empty() ? std::string() : RecordToSgf(HeaderText() + std::string(kCrLf) + MainText);
}

void TQipu::SaveToStream(TStream& stream) { stream.WriteString(FileText()); }
