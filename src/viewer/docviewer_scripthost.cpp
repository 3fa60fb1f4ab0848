// TDOCViewer: the script host - the page's program and its hooks, running
// call texts, reading script variables, script streams and debug notices.
#include <system_error>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "package/zippackage.h"
#include "script/script_paths.h"
#include "viewer/docviewer.h"

namespace {

// The reader's own version, as scripts read it.
constexpr std::string_view kReaderVersion = "77";
constexpr std::string_view kLabelValuePrefix = "GETVALUEFROMLABEL_";

bool isIdentifier(std::string_view token) {
  if (token.empty() || (token[0] >= '0' && token[0] <= '9')) return false;
  for (char c : token)
    if (!gbk::isWordChar(c)) return false;
  return true;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

// The declared parameters of a routine, read from its upper-cased
// parameter text: the names in order and the VAR section that declares
// them ("A : integer; S : string; ").
void readParameters(std::string params, std::vector<std::string>& names, std::string& declarations) {
  std::vector<std::string> group;
  for (params = Trim(params); !params.empty(); params = Trim(params)) {
    std::string token = CutToken(params);
    if (token == "VAR" || token == ";") continue;
    params = TrimLeft(params);
    if (isIdentifier(token) && (params.starts_with(':') || params.starts_with(','))) {
      params.erase(0, 1);
      names.push_back(token);
      group.push_back(token);
      continue;
    }
    if (params.starts_with(';')) params.erase(0, 1);
    std::string_view type = token == "INTEGER"  ? "integer"
                            : token == "REAL"   ? "real"
                            : token == "STRING" ? "string"
                                                : "";
    if (type.empty()) continue;
    declarations += " " + joined(group) + " : " + std::string(type) + "; ";
    group.clear();
  }
}

// Cuts the next parameter value off a call's argument text.
std::string nextArgument(std::string& args) {
  if (args.starts_with('%')) {
    // A text literal between percent signs.
    std::size_t end = gbk::find(args, '%', 1);
    std::string value = args.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    args = end == std::string::npos ? std::string() : args.substr(end + 1);
    args = TrimLeft(args);
    if (args.starts_with(',')) args = TrimLeft(std::string_view(args).substr(1));
    return "\"" + value + "\"";
  }
  // Without a comma the whole text is the value, and it stays for the
  // parameters after this one.
  if (gbk::find(args, ',') == std::string::npos) return args;
  return CutItem(args, ',');
}

}  // namespace

std::unique_ptr<TProgramBody> TDOCViewer::MakeScriptProgram() {
  auto program = std::make_unique<TProgramBody>();
  program->SetSetValue([this](const std::string& name, std::string& value) {
    if (gbk::upper(name) != "APPLICATION_CLOSE" || !OnSendMessage) return;
    std::string msg = "____TOP____APPLICATION_CLOSE " + value;
    OnSendMessage(msg);
  });
  program->SetGetValue([this](const std::string& name, std::string& value, std::uint8_t& kind) {
    ScriptSystemValue(name, value, kind);
  });
  program->SetOutFunctionCall(
      [this](const std::string& name, const std::string& args) { return ScriptExternalCall(name, args); });
  program->SetLoadStream([this](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
    LoadScriptStream(name, stream, mode);
  });
  return program;
}

void TDOCViewer::ResetScriptHost(const std::string& Notice) {
  Routines.Clear();
  if (ScriptProgram) SendDebug(Notice);
  // A script still running keeps its program until it returns.
  ScriptProgram = MakeScriptProgram();
  Styles.Clear();
}

void TDOCViewer::SendDebug(const std::string& Text) {
  if (!OnSendMessage) return;
  std::string msg = "DEBUG " + Text;
  OnSendMessage(msg);
}

void TDOCViewer::ScriptSystemValue(const std::string& Name, std::string& Value, std::uint8_t& Kind) {
  std::string upper = gbk::upper(Name);
  if (upper == "GETVERSION") {
    Value = kReaderVersion;
    Kind = kindInteger;
  } else if (upper == "PARENTWTITLE") {
    Value = ParentTitle;
    Kind = kindString;
  } else if (upper == "ARCHIVENAME") {
    std::size_t folder = gbk::findLastOf(ArchiveName, "\\/");
    Value = folder == std::string::npos ? ArchiveName : ArchiveName.substr(folder + 1);
    Kind = kindString;
  } else if (upper == "EXEPATH") {
    Value = ExeFolder;
    Kind = kindString;
  } else if (upper == "WIDTH" || upper == "HEIGHT") {
    Value = IntToStr(upper == "WIDTH" ? Width() : Height());
    Kind = kindInteger;
  } else if (upper.starts_with(kLabelValuePrefix)) {
    LabelValue(Name.substr(gbk::find(Name, '_') + 1), Value, Kind);
  }
}

void TDOCViewer::LabelValue(const std::string& Key, std::string& Value, std::uint8_t& Kind) {
  Value = "0";
  Kind = kindInteger;
  std::error_code ec;
  if (ArchiveName.empty() || !std::filesystem::is_regular_file(paths::HostPath(ArchiveName), ec)) return;
  TZIPPackage book(true);
  book.Open(ArchiveName);
  std::string label = book.ReadLabel();
  book.Close();
  if (label.empty()) return;
  bool quoted = label.starts_with("IX:");
  std::string upper = gbk::upper(label);
  std::size_t at = gbk::find(upper, ":" + gbk::upper(Key) + ":");
  std::string value;
  if (at != std::string::npos) {
    std::size_t start = at + Key.size() + 2;
    std::size_t end = gbk::find(label, ';', start);
    // An entry without its ";" has no value.
    if (end != std::string::npos) value = label.substr(start, end - start);
  } else if (!quoted) {
    return;
  }
  Value = quoted ? "\"" + value + "\"" : value;
  Kind = quoted ? kindString : kindInteger;
}

void TDOCViewer::LoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream, std::uint8_t Mode) {
  if (!Stream) Stream = std::make_unique<TMemoryStream>();
  try {
    StreamFor(Name, *Stream, Mode);
  } catch (const std::exception&) {
    if (Mode != kStoreStream) Stream->Clear();
  }
}

void TDOCViewer::StreamFor(const std::string& Name, TMemoryStream& Stream, std::uint8_t Mode) {
  if (Mode == kStoreStream) {
    // A script saving to a name: the file goes into the data folder.
    if (std::optional<std::filesystem::path> file = script::FileIn(script::kDataFolder, Name))
      WriteFileBytes(*file, Stream.Bytes(), FileMode::CreateNoLink);
    return;
  }
  std::error_code ec;
  bool systemName = gbk::upper(Name).starts_with("SYS") && gbk::find(Name, "://") != std::string::npos;
  if (systemName || ArchiveName.empty()) {
    LoadResource(Name, Stream);
    return;
  }
  Stream.Clear();
  if (!std::filesystem::is_regular_file(paths::HostPath(ArchiveName), ec)) return;
  TZIPPackage book(true);
  book.Open(ArchiveName);
  book.ExtractToStream(Stream, Name);
  Stream.SetPosition(0);
}

void TDOCViewer::RunScriptCall(const std::string& Call) {
  std::string call = Trim(Call);
  RunScript([&] {
    std::size_t open = gbk::find(call, '(');
    std::string name = call.substr(0, open);
    if (!Routines.HasRoutine(name)) return;
    std::vector<std::string> params;
    std::string declarations;
    if (open != std::string::npos) readParameters(gbk::upper(Routines.GetRoutineParams(name)), params, declarations);
    std::string program;
    if (params.empty()) {
      program = "begin " + name + "; end; ";
    } else {
      std::string args = call.substr(open + 1);
      args = Trim(std::string_view(args).substr(0, gbk::find(args, ')')));
      std::string assignments;
      for (const std::string& param : params) assignments += " " + param + " := " + nextArgument(args) + ";";
      program = " VAR " + declarations + " begin " + assignments + " " + name + "(" + joined(params) + ");" + " end;";
    }
    ScriptProgram->Compile();
    ScriptProgram->RunText(program);
  });
}

std::string TDOCViewer::GetScriptVariable(const std::string& Name) {
  if (!ScriptProgram) return {};
  std::uint8_t kind = kindUnknown;
  std::string value;
  RunScript([&] { value = ScriptProgram->GetVar(Name, kind); });
  return value;
}

void TDOCViewer::DelayTimerTick() {
  DelayTimer.SetEnabled(false);
  if (!DelayedCall.empty()) RunScriptCall(DelayedCall);
}
