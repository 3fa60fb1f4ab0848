// TFormObject: saving the form set locally as a record file made from a
// template, with a line for it in an index file, both in the data folder.
//
// A template is "<SCRIPT>" header lines "</SCRIPT>" body lines. Header
// lines are name = value: 名称, 作者 and 棋谱文件 name a field (the value less
// its first character) whose value goes into the index line; 索引文件 names
// the index file. Body lines may hold one field reference "$name" (in
// double quotes) each.
#include <optional>
#include <utility>
#include <vector>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/random.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "package/packagenames.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "viewer/objects/formobject.h"
#include "viewer/objects/pagenames.h"
#include "viewer/requests/postbody.h"

namespace {

constexpr std::string_view kDataFolder = "data";
constexpr std::string_view kSystemDataFolder = "Data\\";
// The title that asks for a made-up file name.
constexpr std::string_view kMadeUpTitle = "-";
// Tries at a free made-up record file name before giving up.
constexpr int kNameTries = 100;
// "无法保存到本机：数据文件夹不能写入，填写的内容没有存下。"
constexpr std::string_view kCannotSave =
    "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xB5\xBD\xB1\xBE\xBB\xFA\xA3\xBA\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB"
    "\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xCC\xEE\xD0\xB4\xB5\xC4\xC4\xDA\xC8\xDD\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2\xA1\xA3";

const std::string kTypeKey = "\xC0\xE0\xD0\xCD";                    // 类型
const std::string kNameKey = "\xC3\xFB\xB3\xC6";                    // 名称
const std::string kAuthorKey = "\xD7\xF7\xD5\xDF";                  // 作者
const std::string kRecordKey = "\xC6\xE5\xC6\xD7\xCE\xC4\xBC\xFE";  // 棋谱文件
const std::string kIndexKey = "\xCB\xF7\xD2\xFD\xCE\xC4\xBC\xFE";   // 索引文件

// A name that may only name a file right inside the data folder.
bool isPlainName(std::string_view name) {
  std::optional<std::string> plain = PlainFileName(name);
  return plain && *plain == name;
}

std::string madeUpTitle() {
  TRandom& r = ProcessRandom();
  int a = r.Next(9999), b = r.Next(99999);
  int c = r.Next(99) * r.Next(888);
  int d = r.Next(300);
  return IntToStr(a) + "-" + IntToStr(b) + "-" + IntToStr(c) + "-" + IntToStr(d) + ".txt";
}

// One header line: the name before "=" and the value after it (in double
// quotes, or up to the next blank).
std::optional<std::pair<std::string, std::string>> headerEntry(std::string line) {
  line = gbk::replaceChar(line, ';', ' ');
  std::size_t equals = gbk::find(line, '=');
  if (equals == std::string::npos) return std::nullopt;
  std::string name = Trim(std::string_view(line).substr(0, equals));
  std::string rest = TrimLeft(std::string_view(line).substr(equals + 1));
  std::string value;
  if (!rest.empty() && rest[0] == '"') {
    std::size_t close = gbk::find(rest, '"', 1);
    value = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else {
    value = rest.substr(0, gbk::find(rest, ' '));
  }
  return std::make_pair(name, value);
}

std::optional<std::filesystem::path> dataFile(std::string_view name) {
  if (!isPlainName(name)) return std::nullopt;
  paths::EnsureFolder(kDataFolder);
  return pagefiles::InFolder(pagefiles::kData, name, pagefiles::Use::Write);
}

// Whether an index line begins with `prefix` (a title and "~"), the title
// compared as file names are, the "~" a character of its own.
bool namesRecord(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && gbk::isCharStart(line, prefix.size() - 1) &&
         gbk::equalsNoCase(line.substr(0, prefix.size()), prefix);
}

}  // namespace

void TFormObject::SaveLocally(std::string_view TemplateFile) {
  auto hold = Hold();
  std::optional<std::filesystem::path> templatePath = pagefiles::Opened(TemplateFile);
  std::error_code error;
  if (!templatePath || !std::filesystem::is_regular_file(*templatePath, error)) return;
  std::string text;
  try {
    text = ReadFileBytes(*templatePath);
  } catch (const EStreamError&) {
    return;
  }
  std::size_t open = gbk::find(text, "<SCRIPT>");
  if (open == std::string::npos) return;
  std::size_t headerStart = open + 8;
  std::size_t close = gbk::find(text, "</SCRIPT>", headerStart);
  TStringList header, body;
  header.SetText(Trim(std::string_view(text).substr(headerStart, close - headerStart)));
  if (close != std::string::npos) body.SetText(Trim(std::string_view(text).substr(close + 9)));

  std::string title = ApplicationTitle();
  if (title == kMadeUpTitle) title = madeUpTitle();
  std::optional<std::filesystem::path> recordFile = dataFile(title);
  if (!recordFile) return;

  // The header first, whole, so that a bad index name writes nothing at all.
  std::vector<std::pair<std::string, std::string>> indexFields;
  std::string indexName;
  for (const std::string& line : header.Lines()) {
    auto entry = headerEntry(line);
    if (!entry || entry->first == kTypeKey) continue;
    if (entry->first == kNameKey || entry->first == kAuthorKey || entry->first == kRecordKey)
      indexFields.emplace_back(entry->first, entry->second.empty() ? "" : entry->second.substr(1));
    else if (entry->first == kIndexKey) indexName = entry->second;
  }
  std::optional<std::filesystem::path> indexFile = dataFile(indexName);
  if (!indexFile) return;

  // The boards' game records first, then the record that names them, then
  // the index line that names the record, so that no file names one that
  // is not there; a line of the same title is replaced, not repeated.
  // Scratch files that writers killed before they ended left go.
  try {
    std::string indexLine = title + "~";
    for (const auto& [key, field] : indexFields) indexLine += key + "`" + FieldValue(field) + "~";
    ExpandTemplate(body, title);
    ReplaceFileBytesAndSweep(*recordFile, body.Text());
    TStringList index;
    if (std::filesystem::is_regular_file(*indexFile, error)) index.LoadFromFile(*indexFile);
    const std::string linePrefix = title + "~";
    int same = -1;
    for (int i = 0; i < index.Count() && same < 0; ++i)
      if (namesRecord(index[i], linePrefix)) same = i;
    if (same >= 0) index[same] = indexLine;
    else index.Add(indexLine);
    ReplaceFileBytesAndSweep(*indexFile, index.Text());
  } catch (const EStreamError&) {
    Current<DialogService>().ShowMessage(std::string(kCannotSave));
    return;
  }
  SetApplicationTitle(title);
}

std::string TFormObject::FieldValue(std::string_view Name) {
  if (gbk::equalsNoCase(Name, "TITLE")) return "";
  if (TFormInput* field = FindNamed(Inputs, &TFormInput::Name, Name, NameMatch::NoCase))
    return "\"" + field->Control->Text() + "\"";
  if (TFormTextArea* field = FindNamed(TextAreas, &TFormTextArea::Name, Name, NameMatch::NoCase))
    return field->Control->Text();
  TFormBoardInput* field = FindNamed(BoardInputs, &TFormBoardInput::Name, Name, NameMatch::NoCase);
  if (!field) return "";
  TMemoryStream record;
  field->Board->WriteRecordToStream(record);
  if (!field->ResourceName.empty()) {
    // Only the file-name part counts, whatever folders the name had.
    if (auto file = dataFile(PlainFileName(field->ResourceName).value_or(""))) ReplaceFileBytes(*file, record.Bytes());
    return field->ResourceName;
  }
  paths::EnsureFolder(kDataFolder);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = RandomRecordName() + ".WVN";
    std::optional<std::filesystem::path> file = dataFile(name);
    if (!file || !CreateFileExclusive(*file)) continue;
    try {
      WriteFileBytes(*file, record.Bytes());
    } catch (const EStreamError&) {
      std::error_code ec;
      std::filesystem::remove(*file, ec);
      throw;
    }
    field->ResourceName = paths::AppDir() + std::string(kSystemDataFolder) + name;
    return field->ResourceName;
  }
  return "";
}

void TFormObject::ExpandTemplate(TStringList& Lines, std::string_view Title) {
  for (int i = 0; i < Lines.Count(); ++i) {
    std::string& line = Lines[i];
    std::size_t start = gbk::find(line, "\"$");
    if (start == std::string::npos) continue;
    std::size_t end = gbk::find(line, '"', start + 2);
    if (end == std::string::npos) continue;
    std::string name = line.substr(start + 2, end - start - 2);
    std::string value = gbk::equalsNoCase(name, "TITLE") ? std::string(Title) : FieldValue(name);
    line.replace(start, end - start + 1, value);
  }
}
