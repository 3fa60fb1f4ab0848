// TVars: the array and string files of a variable table: array text files (cells
// followed by "`", lines ended by CR LF), scrambled string files below
// "system\" and the shelf file.
#include <filesystem>
#include <memory>
#include <optional>

#include "base/installnames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "base/service.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/textbudget.h"
#include "script/values/vars.h"
#include "script/values/workmeter.h"

namespace fs = std::filesystem;

namespace {

// Ends every cell in array files, the last cell of a row too; rows of a two-dimensional array
// always carry it, those of a one-dimensional one only when RowTexts is asked for cell ends.
constexpr char kCellEnd = '`';

// Bytes that the scripts are to hold as text are charged, and a file or
// member longer than what they may still hold is refused before it is read.
void CheckLoad(std::uint64_t size) {
  // The bytes are charged before the check, so a refused file still costs its work.
  script::ChargeBytes(size);
  const std::int64_t free = Current<TextBudget>().Free();
  if (size > static_cast<std::uint64_t>(free))
    script::ScriptError("A file of " + std::to_string(size) + " bytes is more text than the scripts may still hold (" +
                        std::to_string(free) + " bytes)");
}

std::string ReadBytes(const fs::path& file) {
  std::error_code ec;
  // A missing path, a folder or a failed status query all end here as an EStreamError; passing the
  // error code keeps std::filesystem from throwing its own exception.
  if (!fs::is_regular_file(file, ec)) throw EStreamError("Cannot open file \"" + paths::SystemPath(file) + "\"");
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec) CheckLoad(size);
  return ReadFileBytes(file);
}

std::vector<std::string> ReadLines(const fs::path& file) {
  TStringList lines;
  lines.SetText(ReadBytes(file));
  return lines.Lines();
}

// Files that scripts name are written without following a link that
// stands in their place.
void WriteBytes(const fs::path& file, std::string_view bytes) { WriteFileBytes(file, bytes, FileMode::CreateNoLink); }

// Every line, the last one included, ends in CR LF, and the whole text is charged before it is
// written; an empty list writes an empty file.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  script::ChargeBytes(bytes.size());
  WriteBytes(file, bytes);
}

// The cells of one file line, as QuoteCutter cuts it at each cell end; LoadLines counts those of
// the first line to choose the array's shape.
std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  for (QuoteCutter cut(line, kCellEnd); !cut.Done();) cells.push_back(cut.Next());
  return cells;
}

// The cell of an element: its value, a string without its quotes.
std::string Cell(const TVar& var, std::size_t position) {
  std::string text = ElementText(var, position);
  return var.type == kindStringArray ? script::DropQuotes(text) : text;
}

// One text per element of a one-dimensional array, or per row (cells each
// followed by "`") of a two-dimensional one; nothing for three.
std::vector<std::string> RowTexts(const TVar& var, bool withCellEnds) {
  std::vector<std::string> rows;
  // dims[0] is the column count: in two dimensions element (i, j) sits at i + n * j, so with dims
  // {3, 2} the second row holds elements 3, 4 and 5.
  auto n = static_cast<std::size_t>(var.dims[0]);
  if (var.dimCount == 1) {
    for (std::size_t i = 0; i < n; ++i) rows.push_back(Cell(var, i) + (withCellEnds ? "`" : ""));
  } else if (var.dimCount == 2) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(var.dims[1]); ++j) {
      std::string row;
      // Two-dimensional cells always get their cell end, whatever withCellEnds says, so each row
      // can be cut into its cells again.
      for (std::size_t i = 0; i < n; ++i) row += Cell(var, i + n * j) + "`";
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// A string array holding "x" and "y" becomes x, cell end, CR LF, then y, cell end, CR LF; the text
// is charged once it is built.
std::string ArrayText(const TVar& var) {
  std::string bytes;
  for (const std::string& row : RowTexts(var, true)) bytes += row + "\r\n";
  script::ChargeBytes(bytes.size());
  return bytes;
}

}  // namespace

void TVars::LoadArrayText(TVar& var, std::string_view bytes) {
  TStringList list;
  list.SetText(bytes);
  LoadLines(var, list.Lines());
}

void TVars::LoadLines(TVar& var, const std::vector<std::string>& lines) {
  // The first line, trimmed, sets the shape: no lines or no cells gives an empty array, one cell
  // gives one element per line, and more cells give a grid with that many columns and one row per
  // line, so 4 lines of 2 cells give dims {2, 4}.
  auto columns = static_cast<std::int32_t>(lines.empty() ? 0 : Cells(Trim(lines[0])).size());
  auto rows = static_cast<std::int32_t>(lines.size());
  if (columns == 0) Reshape(var, {0});
  else if (columns == 1) Reshape(var, {rows});
  else Reshape(var, {columns, rows});
  const std::string name = var.name;
  const bool quoted = var.type == kindStringArray;
  const bool twoDimensions = columns >= 2;
  // SetValue may not keep `var` where it is; only names are used below.
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::vector<std::string> cells = Cells(lines[r]);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // Cell k of line r goes to [k,r], column first, the order RowTexts writes; in one dimension
      // the line number alone is the index.
      std::string index = twoDimensions ? std::to_string(k) + "," + std::to_string(r) : std::to_string(r);
      // String cells are quoted again so that SetValue stores them as strings, the reverse of Cell
      // dropping the quotes on saving.
      SetValue(name + "[" + index + "]", quoted ? script::Quote(cells[k]) : cells[k]);
    }
  }
}

std::uint8_t TVars::LoadFromFile(std::string_view name, std::string_view fileName) {
  // Each of these operations returns kindUnknown only when no array of that name exists, and 0
  // otherwise, whether or not a file was found.
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  // When a hook is set it takes over the file: it gets the name, an empty stream and mode 0, and a
  // stream that is null or still empty after the call leaves the array as it was.
  if (streamHook_) {
    auto stream = std::make_unique<TMemoryStream>();
    streamHook_(std::string(fileName), stream, 0);
    if (stream && stream->Size() > 0) {
      CheckLoad(static_cast<std::uint64_t>(stream->Size()));
      LoadArrayText(*var, stream->Bytes());
    }
    return 0;
  }
  // A name that resolves to no place in the data or system folder loads nothing; one that resolves
  // to something other than a regular file throws in ReadBytes.
  if (std::optional<fs::path> file = pagefiles::InDataOrSystem(fileName, pagefiles::Use::Read))
    LoadArrayText(*var, ReadBytes(*file));
  return 0;
}

std::uint8_t TVars::SaveToFile(std::string_view name, std::string_view fileName) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  if (streamHook_) {
    // The hook receives the array's text, already charged, with mode 1; the disk is not touched
    // here.
    auto stream = std::make_unique<TMemoryStream>(ArrayText(*var));
    streamHook_(std::string(fileName), stream, 1);
    return 0;
  }
  if (std::optional<fs::path> file = pagefiles::InDataOrSystem(fileName, pagefiles::Use::Write))
    WriteBytes(*file, ArrayText(*var));
  return 0;
}

std::uint8_t TVars::ExtraLoadFromFile(std::string_view name, std::string_view fileName) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  // Neither the hook nor the system folder takes part here: the name is resolved in the data
  // folder only.
  if (std::optional<fs::path> file = pagefiles::InFolder(pagefiles::kData, fileName, pagefiles::Use::Read))
    LoadArrayText(*var, ReadBytes(*file));
  return 0;
}

std::uint8_t TVars::ExtraSaveToFile(std::string_view name, std::string_view fileName) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  if (std::optional<fs::path> file = pagefiles::InFolder(pagefiles::kData, fileName, pagefiles::Use::Write))
    WriteBytes(*file, ArrayText(*var));
  return 0;
}

std::uint8_t TVars::SysLoadStrings(std::string_view name, std::string_view fileName) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  std::optional<fs::path> file = pagefiles::InFolder(pagefiles::kSystem, fileName, pagefiles::Use::Read);
  if (!file) return 0;
  // The file is read and charged before the type is checked, so a non-string array still costs the
  // read but is left as it was.
  std::vector<std::string> lines = ReadLines(*file);
  if (var->type != kindStringArray) return 0;
  // One element per line, blank lines included.
  Reshape(*var, {static_cast<std::int32_t>(lines.size())});
  for (std::size_t r = 0; r < lines.size(); ++r) {
    // A damaged line leaves its element empty.
    std::optional<std::string> text = UnscrambleText(lines[r]);
    // A line that unscrambles to nothing also becomes an empty element rather than a quoted empty
    // string.
    StoreElementText(*var, r, text && !text->empty() ? script::Quote(*text) : std::string());
  }
  return 0;
}

std::uint8_t TVars::SysSaveStrings(std::string_view name, std::string_view fileName) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  std::optional<fs::path> file = pagefiles::InFolder(pagefiles::kSystem, fileName, pagefiles::Use::Write);
  if (!file) return 0;
  std::vector<std::string> lines;
  if (var->type == kindStringArray) {
    // Rows are taken without cell ends, though two-dimensional rows still carry theirs; a row
    // whose scrambled line is blank is left out, so loading the file back can give fewer elements.
    for (const std::string& text : RowTexts(*var, false)) {
      std::string line = ScrambleText(text);
      if (!Trim(line).empty()) lines.push_back(std::move(line));
    }
  }
  // The file is written even with no lines, so saving a non-string array empties it.
  WriteLines(*file, lines);
  return 0;
}

std::uint8_t TVars::SysLoadFile(std::string_view name) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  std::optional<fs::path> file = pagefiles::ShelfFile();
  if (!file) return 0;
  // As in SysLoadStrings, the read and its charge come before the type check.
  std::vector<std::string> lines = ReadLines(*file);
  if (var->type != kindStringArray) return 0;
  Reshape(*var, {static_cast<std::int32_t>(lines.size())});
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::string text = DecodeShelfLine(lines[r]);
    // An empty decoded line gives an empty element, any other text a quoted string.
    StoreElementText(*var, r, text.empty() ? std::string() : script::Quote(text));
  }
  return 0;
}

std::uint8_t TVars::SysSaveFile(std::string_view name, bool mayWrite) {
  TVar* var = FindArray(name);
  if (!var) return kindUnknown;
  // Only the reader's own books keep the user's shelves; any other page
  // would empty them or plant books on them.
  if (!mayWrite) return 0;
  std::vector<std::string> lines;
  // A non-string array gives no lines, so the shelf file is then written empty.
  if (var->type == kindStringArray)
    for (const std::string& text : RowTexts(*var, false)) lines.push_back(EncodeShelfLine(text));
  // The one file of the reader's own that scripts write: this statement
  // exists to keep the user's shelves.
  if (std::optional<fs::path> file = pagefiles::ShelfFile()) WriteLines(*file, lines);
  return 0;
}

bool IsArrayFileStatement(std::string_view upperName) {
  // Only these six names go through RunFileOperation; SYSLOADFILE and SYSSAVEFILE take no file
  // name and go through RunShelfFileOperation. The match is exact, so the name must already be
  // upper-case.
  for (std::string_view n :
       {"LOADFROMFILE", "SAVETOFILE", "SYSLOADSTRINGS", "SYSSAVESTRINGS", "EXTRALOADFROMFILE", "EXTRASAVETOFILE"})
    if (upperName == n) return true;
  return false;
}

std::uint8_t RunFileOperation(TVars& vars, std::string_view upperName, std::string_view array, std::string_view file) {
  // A name outside the six gives kindUnknown, the same result as a missing array.
  if (upperName == "LOADFROMFILE") return vars.LoadFromFile(array, file);
  if (upperName == "SAVETOFILE") return vars.SaveToFile(array, file);
  if (upperName == "EXTRALOADFROMFILE") return vars.ExtraLoadFromFile(array, file);
  if (upperName == "EXTRASAVETOFILE") return vars.ExtraSaveToFile(array, file);
  if (upperName == "SYSLOADSTRINGS") return vars.SysLoadStrings(array, file);
  if (upperName == "SYSSAVESTRINGS") return vars.SysSaveStrings(array, file);
  return kindUnknown;
}

std::uint8_t RunShelfFileOperation(TVars& vars, std::string_view upperName, std::string_view array,
                                   bool mayWriteShelf) {
  // mayWriteShelf reaches SysSaveFile unchanged; loading the shelf takes no such flag.
  if (upperName == "SYSLOADFILE") return vars.SysLoadFile(array);
  if (upperName == "SYSSAVEFILE") return vars.SysSaveFile(array, mayWriteShelf);
  return kindUnknown;
}
