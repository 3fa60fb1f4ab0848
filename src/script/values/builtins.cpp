/*
 * Runs the scripts' built-in functions from a table keyed by upper-case name, and returns each
 * result as text: a quoted string, a number, or "1"/"0" for yes and no. CallBuiltIn charges the
 * entry's weight in steps. It then runs the entry's function over an Arguments reader that wraps a
 * BuiltInArguments source, and charges the bytes of the result. TokenArguments is the source that
 * reads from a token through an OperandSource. It gives the whole token as one value, or cuts it
 * at commas into pieces, and it must be cut before any piece is read.
 */
#include "script/values/builtins.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "script/values/numbertext.h"
#include "script/values/scripthooks.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

namespace fs = std::filesystem;

namespace builtins {

// The kind code that the source reports for the value, with the value's text as the source gives
// it; string-array elements still carry their quotes.
struct Argument {
  std::uint8_t kind;
  std::string value;
};

// The argument readers over a source: a function of one argument reads
// one value, a function of several reads the list and each of its pieces.
// Every value looked up is charged (workmeter.h): a built-in's work grows
// with its arguments.
class Arguments {
public:
  // Only a reference is kept, so the source must outlive the reader and every call made through
  // it.
  explicit Arguments(BuiltInArguments& source) : source_(source) {}

  Argument One() {
    Argument a{};
    a.kind = source_.Whole(a.value);
    script::ChargeBytes(a.value.size());
    return a;
  }

  // Cut runs first and charges the length of the whole list once; after that each piece's value is
  // charged on its own.
  std::vector<Argument> Many(std::size_t count) {
    script::ChargeBytes(source_.Cut(count));
    std::vector<Argument> args(count);
    for (std::size_t i = 0; i < count; ++i) {
      args[i].kind = source_.Piece(i, args[i].value);
      script::ChargeBytes(args[i].value.size());
    }
    return args;
  }

private:
  BuiltInArguments& source_;
};

}  // namespace builtins

struct BuiltInFunction {
  // From a function that captures nothing, and what a call costs besides
  // its step and its texts, in steps: every call costs the work of a call,
  // and a function whose own work takes many times a simple step is charged
  // for it, so that a loop of calls ends within a budget by what it costs.
  template <typename Run>
  BuiltInFunction(Run function,
                  std::int64_t steps = limits::kBuiltInCallSteps)  // NOLINT: a table entry is its function
      : run(function), weight(steps) {}
  // A plain function pointer, so only lambdas that capture nothing convert to it.
  std::string (*run)(builtins::Arguments&);
  std::int64_t weight;
};

namespace {

using builtins::Argument;
using builtins::Arguments;

// "(quotes dropped)": a value that begins with a double quote loses its
// first and last characters.
std::string Unquoted(const std::string& value) {
  // For example "\"ab\"" gives "ab", and a lone "\"" gives an empty text.
  if (value.empty() || value[0] != '"') return value;
  return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
}

// A text argument: a string, or a string-array element without its quotes.
bool TextArgument(const Argument& a, std::string& text) {
  // A string value is used as it stands; array elements are unquoted here, and any other kind is
  // not treated as text.
  if (a.kind == kindString) {
    text = a.value;
    return true;
  }
  if (a.kind == kindStringArray) {
    text = Unquoted(a.value);
    return true;
  }
  return false;
}

std::string Bit(bool on) { return on ? "1" : "0"; }

// A sign may come first, with blanks after it, so " - 12 " passes, while "+" or "" alone fail;
// there is no range check.
bool IsIntegerText(std::string_view text) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  if (t[0] == '-' || t[0] == '+') t = Trim(std::string_view(t).substr(1));
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Splits seconds into hours, minutes and seconds, e.g. 3725 gives h=1, m=2, s=5, written
// "1:02:05"; the hours are not wrapped at 24.
std::string SecondsToTimeText(int n) {
  int h = n / 3600;
  int m = (n % 3600) / 60;
  int s = n - 3600 * h - 60 * m;
  if (s < 0) s = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, m, s);
  return buf;
}

// The numbers 1 to n in a random order: each time the number at a random
// place among those left is taken out. The numbers left are counted in a
// binary indexed tree, so that the one at a place is found in log n steps
// instead of moving the rest of a list along.
std::string GetRandomString(int n) {
  // Below one there is nothing to order, so the result is empty and nothing is charged.
  if (n < 1) return "";
  if (n > limits::kRandomStringCount) script::ScriptError(limits::Refuse("the numbers GETRANDOMSTRING may order"));
  // Charged before the numbers are drawn.
  script::ChargeSteps(limits::kStepsPerRandomNumber * n);
  const auto size = static_cast<std::size_t>(n);
  // counts[i] (1-based) counts the numbers left in (i - lowbit(i), i].
  std::vector<int> counts(size + 1);
  // Builds the tree in linear time: each node counts itself and then adds its total to its parent.
  // For n=4 this gives counts 1, 2, 1, 4.
  for (std::size_t i = 1; i <= size; ++i) {
    counts[i] += 1;
    if (std::size_t parent = i + (i & (~i + 1)); parent <= size) counts[parent] += counts[i];
  }
  // top is the largest power of two not above n; the descent below starts from it.
  std::size_t top = 1;
  while (top * 2 <= size) top *= 2;
  std::string text;
  for (int left = n; left > 0; --left) {
    // place lies in [0, left); the last number needs no draw.
    int place = left == 1 ? 0 : BuiltInRandom().Next(left);
    // The number with `place` numbers left before it.
    std::size_t at = 0;
    // Binary descent: it jumps forward over whole blocks of counted numbers while they lie within
    // place. For n=4 with all numbers left and place=2: counts[4]=4 is too many, counts[2]=2 fits
    // (at=2, place=0), counts[3]=1 does not fit, so number 3 is taken.
    for (std::size_t step = top; step != 0; step /= 2) {
      if (at + step <= size && counts[at + step] <= place) {
        at += step;
        place -= counts[at];
      }
    }
    const std::size_t number = at + 1;
    text += std::to_string(number);
    text += ';';
    // Takes the number out of every block that covers it, so later descents skip it.
    for (std::size_t i = number; i <= size; i += i & (~i + 1)) --counts[i];
  }
  return text;
}

// Each search starts after the last replacement, so replaced text is never searched again and
// matches do not overlap. The length check after each replacement stops the growth while the text
// is being built.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t done = 0;
  // An empty pattern would match everywhere, so the text is returned unchanged.
  if (from.empty()) return text;
  for (std::size_t p; (p = gbk::find(text, from, done)) != script::npos; done = p + from.size()) {
    out.append(text, done, p - done);
    out.append(to);
    script::CheckTextLength(out.size());
  }
  out.append(text, done);
  return out;
}

// Reads blank-separated numbers after dropping all double quotes. The first pair is the point and
// the rest are the corners in order. An even-odd ray test flips inside at each edge that the
// horizontal line through the point crosses to its right. For example, "5 5 0 0 10 0 10 10 0 10"
// flips only at the right edge, so the point is inside.
bool PointInPolygonText(std::string text) {
  text = Trim(text);
  std::erase(text, '"');
  std::vector<long long> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) numbers.push_back(StrToInt(std::string_view(text).substr(start, i - start)));
  }
  // There must be the point plus at least one corner, all in pairs. A lone corner makes an edge
  // from a point to itself, which never crosses, so the answer is false.
  if (numbers.size() < 4 || numbers.size() % 2 != 0) return false;
  long long x = numbers[0], y = numbers[1];
  std::size_t count = (numbers.size() - 2) / 2;
  bool inside = false;
  for (std::size_t a = 0; a < count; ++a) {
    std::size_t b = (a + 1) % count;
    long long xi = numbers[2 + 2 * a], yi = numbers[3 + 2 * a];
    long long xj = numbers[2 + 2 * b], yj = numbers[3 + 2 * b];
    // The half-open y test counts a corner on the line once, and it ensures yj differs from yi
    // before the division.
    if (((yi <= y && y < yj) || (yj <= y && y < yi)) &&
        static_cast<double>(x) <
            static_cast<double>(xi) + static_cast<double>((xj - xi) * (y - yi)) / static_cast<double>(yj - yi))
      inside = !inside;
  }
  return inside;
}

// Lists the subfolders of a data folder, each followed by "|", so a list of two reads "a|b|". A
// folder that cannot be opened, or a missing one, gives an empty list.
std::string GetDirString(std::string_view name) {
  std::optional<fs::path> folder = pagefiles::FolderIn(pagefiles::kData, name, pagefiles::Use::Read);
  std::string list;
  std::error_code ec;
  if (!folder) return list;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Every entry read is charged, the ones left out too; a work that
    // cannot pay for the whole folder gets no list.
    if (!limits::Charge(limits::kFolderEntrySteps)) return {};
    std::string entry = it->path().filename().string();
    // Only plain folders: no hidden, read-only or linked ones.
    if (entry.empty() || entry[0] == '.') continue;
    fs::file_status status = fs::symlink_status(it->path(), ec);
    if (ec || !fs::is_directory(status)) continue;
    // A folder whose owner cannot write to it is left out.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) continue;
    list += paths::SystemPath(entry) + "|";
  }
  return list;
}

// A missing path, a folder, or an error while checking all count as no file.
bool IsFile(const std::optional<fs::path>& file) {
  std::error_code ec;
  return file && fs::exists(*file, ec) && !fs::is_directory(*file, ec);
}

std::string DeleteFileIn(std::string_view folder, std::string_view name) {
  std::optional<fs::path> file = pagefiles::InFolder(folder, name, pagefiles::Use::Write);
  if (!IsFile(file)) return "0";
  std::error_code ec;
  // "1" only when the removal reports success and sets no error.
  return Bit(fs::remove(*file, ec) && !ec);
}

std::string CreateDir(std::string_view name) {
  std::optional<fs::path> folder = pagefiles::FolderIn(pagefiles::kData, name, pagefiles::Use::Write);
  std::error_code ec;
  // An existing folder, or one outside what pagefiles allows, gives "0" without trying to create
  // it.
  if (!folder || fs::exists(*folder, ec)) return "0";
  return Bit(fs::create_directory(*folder, ec) && !ec);
}

// The date and time format is a setting (FormatDateTime's fields).
std::string ScriptNowText() {
  return FormatDateTime(settings::Get("script.now_format", kDefaultDateTimeFormat), std::time(nullptr));
}

// A cancelled dialog gives a quoted empty text. The extension is added only when no dot follows
// the last slash or backslash, so "C:\a.b\name" becomes "C:\a.b\name.txt" for "txt".
std::string SaveDialog(const std::string& extension) {
  // One filter entry: the upper-cased extension and the word for "file".
  std::string filter = gbk::upper(extension) + " \xCE\xC4\xBC\xFE|*." + extension;
  std::optional<std::string> chosen = Current<DialogService>().SaveFileName("", filter, "", "");
  if (!chosen) return script::Quote("");
  std::string name = *chosen;
  std::size_t slash = gbk::findLastOf(name, "\\/");
  std::size_t dot = name.rfind('.');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!hasExtension && !extension.empty()) name += "." + extension;
  return script::Quote(name);
}

std::string Number(double value) { return script::NumberText(value); }

// Built once on first use. Entries that give only a function cost limits::kBuiltInCallSteps
// through BuiltInFunction's default.
const std::unordered_map<std::string_view, BuiltInFunction>& Table() {
  static const std::unordered_map<std::string_view, BuiltInFunction> table = {
      {"SIN",
       {[](Arguments& a) { return Number(std::sin(script::ToFloat(a.One().value))); }, limits::kTrigonometrySteps}},
      {"COS",
       {[](Arguments& a) { return Number(std::cos(script::ToFloat(a.One().value))); }, limits::kTrigonometrySteps}},
      {"TAN",
       {[](Arguments& a) { return Number(std::tan(script::ToFloat(a.One().value))); }, limits::kTrigonometrySteps}},
      {"ABS", [](Arguments& a) { return Number(std::fabs(script::ToFloat(a.One().value))); }},
      {"RANDOM",
       [](Arguments& a) {
         // A bound below 1 gives 0 without drawing from the generator.
         int n = script::ToInt(a.One().value);
         return std::to_string(n < 1 ? 0 : BuiltInRandom().Next(n));
       }},
      {"ISINTEGER", [](Arguments& a) { return Bit(IsIntegerText(a.One().value)); }},
      {"ISLONGDATE",
       [](Arguments& a) {
         std::string v = a.One().value;
         // The text must have exactly eight characters and read as an integer, so "12345678"
         // passes, and a sign counts among the eight.
         return Bit(IsIntegerText(v) && v.size() == 8);
       }},
      {"UPPERCASE",
       [](Arguments& a) {
         Argument arg = a.One();
         std::string text;
         // Values of other kinds are cased from their raw text.
         if (!TextArgument(arg, text)) text = arg.value;
         return script::Quote(gbk::upper(text));
       }},
      {"LOWERCASE",
       [](Arguments& a) {
         Argument arg = a.One();
         std::string text;
         if (!TextArgument(arg, text)) text = arg.value;
         return script::Quote(gbk::lower(text));
       }},
      {"REPLACEBLANK", [](Arguments& a) { return script::Quote(ReplaceAll(a.One().value, " ", "&nb")); }},
      {"BACKTOBLANK", [](Arguments& a) { return script::Quote(ReplaceAll(a.One().value, "&nb", " ")); }},
      {"INTTOSTR", [](Arguments& a) { return script::Quote(a.One().value); }},
      {"FLOATTOSTR", [](Arguments& a) { return script::Quote(a.One().value); }},
      {"GETRANDOMSTRING", [](Arguments& a) { return script::Quote(GetRandomString(script::ToInt(a.One().value))); }},
      {"INTTOTIME", [](Arguments& a) { return script::Quote(SecondsToTimeText(script::ToInt(a.One().value))); }},
      {"CHR",
       [](Arguments& a) {
         // Only the low byte is kept, so 321 gives the byte 65.
         char byte = static_cast<char>(script::ToInt(a.One().value) & 0xFF);
         return script::Quote(std::string(1, byte));
       }},
      {"ORD",
       [](Arguments& a) {
         // Gives the first byte of the unquoted text, or 0 when it is empty.
         std::string text = script::DropQuotes(a.One().value);
         return std::to_string(text.empty() ? 0 : static_cast<unsigned char>(text[0]));
       }},
      {"HEXTOINT",
       [](Arguments& a) {
         std::string text = a.One().value;
         // INTTOHEX and RGBTOCOLOR write a '#' in front; it is turned into '$' before ToInt reads
         // the text.
         if (!text.empty() && text[0] == '#') text[0] = '$';
         return std::to_string(script::ToInt(text));
       }},
      {"INTTOHEX",
       [](Arguments& a) {
         int n = script::ToInt(a.One().value);
         // A negative number is written from its 32-bit unsigned pattern.
         return script::Quote(std::string("#").append(IntToHex(static_cast<std::uint32_t>(n), 1)));
       }},
      {"STRTOINT", [](Arguments& a) { return a.One().value; }},
      {"STRTOFLOAT", [](Arguments& a) { return a.One().value; }},
      {"POINTINPOLYGON",
       {[](Arguments& a) { return Bit(PointInPolygonText(a.One().value)); }, limits::kPolygonTestSteps}},
      {"CHECKONLINE",
       [](Arguments& a) {
         // The wait comes from the settings, 5000 ms when none is set.
         int timeout = settings::GetInt("script.checkonline_timeout_ms", 5000);
         return Bit(Current<ConnectivityService>().CheckOnline(a.One().value, timeout));
       }},
      {"ROUND", [](Arguments& a) { return std::to_string(Round(script::ToFloat(a.One().value))); }},
      {"LENGTH",
       [](Arguments& a) {
         std::string text;
         // Counts bytes, not characters. A value that is not text gives an empty result instead of
         // a number.
         return TextArgument(a.One(), text) ? std::to_string(text.size()) : std::string();
       }},
      {"GETDIRSTRING", [](Arguments& a) { return script::Quote(GetDirString(a.One().value)); }},
      {"DIREXISTS",
       [](Arguments& a) {
         std::optional<fs::path> folder = pagefiles::FolderIn(pagefiles::kData, a.One().value, pagefiles::Use::Read);
         std::error_code ec;
         return Bit(folder && fs::is_directory(*folder, ec));
       }},
      {"CREATEDIR", [](Arguments& a) { return CreateDir(a.One().value); }},
      {"SYSFILEEXISTS",
       [](Arguments& a) {
         return Bit(IsFile(pagefiles::InFolder(pagefiles::kSystem, a.One().value, pagefiles::Use::Read)));
       }},
      {"SYSDELETEFILE", [](Arguments& a) { return DeleteFileIn(pagefiles::kSystem, a.One().value); }},
      {"FILEEXISTS",
       [](Arguments& a) {
         return Bit(IsFile(pagefiles::InFolder(pagefiles::kData, a.One().value, pagefiles::Use::Read)));
       }},
      {"DELETEFILE", [](Arguments& a) { return DeleteFileIn(pagefiles::kData, a.One().value); }},
      {"POS",
       [](Arguments& a) {
         // 1-based position of the first argument within the second, or 0 when it is absent or the
         // first is empty.
         std::vector<Argument> args = a.Many(2);
         if (args[0].value.empty()) return std::string("0");
         std::size_t p = gbk::find(args[1].value, args[0].value);
         return std::to_string(p == script::npos ? 0 : p + 1);
       }},
      {"COPY",
       [](Arguments& a) {
         std::vector<Argument> args = a.Many(3);
         std::string text = Unquoted(args[0].value);
         int start = script::ToInt(args[1].value), count = script::ToInt(args[2].value);
         return script::Quote(Copy(text, start, count));
       }},
      {"GETHEADSTRING",
       [](Arguments& a) {
         std::vector<Argument> args = a.Many(2);
         std::string text = Unquoted(args[0].value), separator = Unquoted(args[1].value);
         // Only the separator's first character is used. An empty separator gives the whole text
         // back.
         return script::Quote(separator.empty() ? text : CutOutsideQuotes(text, separator[0]));
       }},
      {"DELETELEADING",
       [](Arguments& a) {
         std::vector<Argument> args = a.Many(2);
         std::string text = Unquoted(args[0].value), separator = Unquoted(args[1].value);
         if (separator.empty()) return script::Quote("");
         // Keeps what CutOutsideQuotes leaves in the text after cutting off the head.
         CutOutsideQuotes(text, separator[0]);
         return script::Quote(text);
       }},
      {"NOW", [](Arguments&) { return script::Quote(ScriptNowText()); }},
      {"RGBTOCOLOR",
       [](Arguments& a) {
         std::vector<Argument> args = a.Many(3);
         // Packs the low bytes with red lowest, so 255, 0, 0 gives 255, written "#FF". Only the
         // first argument is unquoted.
         unsigned r = static_cast<unsigned>(script::ToInt(Unquoted(args[0].value))) & 0xFF;
         unsigned g = static_cast<unsigned>(script::ToInt(args[1].value)) & 0xFF;
         unsigned b = static_cast<unsigned>(script::ToInt(args[2].value)) & 0xFF;
         return script::Quote(std::string("#").append(IntToHex(r + 256 * g + 65536 * b, 1)));
       }},
      {"TRIM",
       [](Arguments& a) {
         std::string text;
         return script::Quote(TextArgument(a.One(), text) ? Trim(text) : std::string());
       }},
      {"SAVEDIALOG",
       [](Arguments& a) {
         std::string extension;
         // A value that is not text gives a quoted empty result without opening any dialog.
         if (!TextArgument(a.One(), extension)) return script::Quote("");
         return SaveDialog(Unquoted(extension));
       }},
      {"MESSAGEBOX",
       [](Arguments& a) {
         std::vector<Argument> args = a.Many(3);
         // The number in the third argument is passed to the dialog service as is, and its answer
         // is returned as a number.
         unsigned flags = static_cast<unsigned>(script::ToInt(args[2].value));
         return std::to_string(
             Current<DialogService>().MessageBox(Unquoted(args[0].value), Unquoted(args[1].value), flags));
       }},
  };
  return table;
}

}  // namespace

std::uint8_t TokenArguments::Whole(std::string& value) { return operands_.GetOperand(token_, value); }

// The token's operand is read as one list and cut at commas, taking at most count pieces. When the
// list ran out, the last piece also loses whatever follows a ';' outside quotes. The list's length
// is returned so the caller can charge it.
std::size_t TokenArguments::Cut(std::size_t count) {
  std::string list;
  operands_.GetOperand(token_, list);
  QuoteCutter cut(list, ',');
  while (pieces_.size() < count && !cut.Done()) pieces_.push_back(cut.Next());
  if (!pieces_.empty() && cut.Done()) pieces_.back() = CutOutsideQuotes(pieces_.back(), ';');
  return list.size();
}

std::uint8_t TokenArguments::Piece(std::size_t index, std::string& value) {
  // An index past the pieces cut reads an empty token.
  return operands_.GetOperand(index < pieces_.size() ? std::string_view(pieces_[index]) : std::string_view(), value);
}

// The name must already be upper-case; an unknown name gives nullptr.
const BuiltInFunction* FindBuiltIn(std::string_view upperName) {
  auto it = Table().find(upperName);
  return it == Table().end() ? nullptr : &it->second;
}

std::string CallBuiltIn(const BuiltInFunction& function, BuiltInArguments& arguments) {
  // The weight is charged before the function runs, so a call that cannot pay does no work.
  script::ChargeSteps(function.weight);
  Arguments args(arguments);
  std::string result = function.run(args);
  script::ChargeBytes(result.size());
  return result;
}

std::optional<std::string> CallBuiltIn(std::string_view upperName, std::string_view argToken, OperandSource& operands) {
  const BuiltInFunction* function = FindBuiltIn(upperName);
  // An unknown name gives nothing and costs nothing.
  if (!function) return std::nullopt;
  TokenArguments arguments(argToken, operands);
  return CallBuiltIn(*function, arguments);
}

// One generator is shared by every built-in and created on first use.
TRandom& BuiltInRandom() {
  static TRandom generator;
  return generator;
}
