#include "scriptcheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include <stdlib.h>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "script/callarguments.h"
#include "script/parameterlist.h"
#include "script/programbody.h"
#include "script/script.h"
#include "script/scriptmanager.h"
#include "script/unitcontent.h"
#include "script/values/scripttext.h"
#include "script/values/vars.h"
#include "scriptfile.h"
#include "terminal_text.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/media/booksounds.h"
#include "viewer/media/resourcecache.h"
#include "viewer/scripting/hostverbs.h"
#include "viewer/scripting/pagevalues.h"
#include "viewer/scripting/scripthost.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEcho = "ECHO";

// The height a page's scripts read as the view's; the width is a page's
// usual one.
constexpr int kPageWidth = 800;
constexpr int kPageHeight = 600;

bool IsRoutineName(const TProgramBody& program, const std::string& upperName) {
  for (int i = 0; i < program.RoutineCount(); ++i)
    if (gbk::upper(program.Routine(i).RoutineName()) == upperName) return true;
  return false;
}

const TScript* RoutineNamed(const TProgramBody& program, const std::string& upperName) {
  for (int i = 0; i < program.RoutineCount(); ++i)
    if (gbk::upper(program.Routine(i).RoutineName()) == upperName) return &program.Routine(i);
  return nullptr;
}

// A run block compiled the way the program compiles it, for its points.
std::unique_ptr<TScript> CompiledRunBlock(TProgramBody& program, const std::string& text) {
  auto block = std::make_unique<TScript>();
  block->SetIsVar([&](const std::string& n) { return program.IsVarHandler(n); });
  block->SetIsFunction([&](const std::string& w) { return program.IsFunctionHandler(w); });
  block->LoadText(text);
  block->Compile();
  return block;
}

class SandboxDialogs : public DialogService {
public:
  explicit SandboxDialogs(const std::function<void(const std::string&)>& message) : message_(message) {}
  int MessageBox(std::string_view text, std::string_view, unsigned flags) override {
    if (message_) message_(std::string(text));
    return FirstButtonAnswer(flags);
  }

private:
  const std::function<void(const std::string&)>& message_;
};

class Offline : public ConnectivityService {
public:
  bool CheckOnline(std::string_view, int) override { return false; }
};

// The part of a statement's text inside its parentheses as the author wrote
// it: up to the last ")" outside quotes.
std::string WrittenArguments(const std::string& afterParen) {
  std::size_t close = script::npos;
  for (std::size_t at = script::FindOutsideQuotes(afterParen, ')'); at != script::npos;
       at = script::FindOutsideQuotes(afterParen, ')', at + 1))
    close = at;
  return close == script::npos ? afterParen : afterParen.substr(0, close);
}

// A statement argument the statement can look up: a literal, a name, an
// element of an array, or an indirection.
bool LooksUp(std::string_view argument) {
  const std::string_view text = TrimView(argument);
  if (text.empty() || ClassifyText(text) != 3 || text.front() == '@') return true;
  const std::size_t bracket = text.find('[');
  if (bracket == std::string_view::npos) return script::IsPlainName(text);
  return script::IsPlainName(text.substr(0, bracket)) && text.back() == ']';
}

// The end of the parenthesised list that opens at `open`, past its ")";
// npos when it is not closed.
std::size_t ListEnd(std::string_view text, std::size_t open, std::size_t& arguments) {
  int depth = 0;
  bool quoted = false, any = false;
  arguments = 0;
  for (std::size_t i = open; i < text.size(); i = gbk::nextChar(text, i)) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) {
      any = true;
      continue;
    }
    if (c == '(' || c == '[') {
      if (depth++ > 0) any = true;
    } else if (c == ')' || c == ']') {
      if (--depth == 0) {
        arguments = any ? arguments + 1 : 0;
        return i + 1;
      }
    } else if (c == ',' && depth == 1) {
      ++arguments;
    } else if (c != ' ') {
      any = true;
    }
  }
  return script::npos;
}

// A call written in an expression: the upper-cased name, the number of
// arguments, and its text from the name through its ")".
struct ExpressionCall {
  std::string Name;
  std::size_t Given = 0;
  std::string Text;
};

// The calls in an expression of the names that `wanted` takes (upper case),
// an object's methods left out.
std::vector<ExpressionCall> CallsIn(std::string_view text, const std::function<bool(const std::string&)>& wanted) {
  std::vector<ExpressionCall> calls;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    // A name after a point is a method of an object.
    if (quoted || !gbk::isWordChar(c) || (i > 0 && (gbk::isWordChar(text[i - 1]) || text[i - 1] == '.'))) {
      i = gbk::nextChar(text, i);
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && gbk::isWordChar(text[end])) ++end;
    std::size_t open = end;
    while (open < text.size() && text[open] == ' ') ++open;
    const std::string name = gbk::upper(text.substr(i, end - i));
    std::size_t given = 0;
    if (open < text.size() && text[open] == '(' && wanted(name))
      if (const std::size_t close = ListEnd(text, open, given); close != script::npos)
        calls.push_back({name, given, std::string(text.substr(i, close - i))});
    i = end;
  }
  return calls;
}

std::string Count(std::size_t n, std::string_view one) {
  return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

}  // namespace

class ScriptCheck::Sandbox {
public:
  // A folder of its own that no one else can have put in its place.
  explicit Sandbox(const ScriptConsole& console) : dialogs_(console.Message) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / "goreader-check-XXXXXX").string();
    if (!::mkdtemp(name.data()))
      throw std::runtime_error("no scratch folder for the scripts' files can be made in " + base.string());
    folder_ = name;
    fs::create_directory(folder_ / "data", ec);
    fs::create_directory(folder_ / "system", ec);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Held while script work runs: the scratch folder stands for the install
  // folder, boxes go to the tool, the network is away.
  class Scope {
  public:
    explicit Scope(Sandbox& sandbox)
        : exeDir_(sandbox.folder_), dialogs_(sandbox.dialogs_), network_(sandbox.offline_) {}

  private:
    paths::ScopedExeDir exeDir_;
    ScopedService<DialogService> dialogs_;
    ScopedService<ConnectivityService> network_;
  };

private:
  fs::path folder_;
  SandboxDialogs dialogs_;
  Offline offline_;
};

struct ScriptCheck::Block {
  std::string title;
  const TScript* script;
  // The block's text where the lines are looked up; null for a script
  // file's run block.
  const std::string* text;
  bool routine;
};

ScriptCheck::ScriptCheck(ScriptKind Kind, std::string Text, std::vector<std::pair<std::size_t, int>> LineStarts,
                         ScriptConsole Console)
    : kind_(Kind),
      text_(std::move(Text)),
      lineStarts_(std::move(LineStarts)),
      console_(std::move(Console)),
      sandbox_(std::make_unique<Sandbox>(console_)),
      host_(std::make_unique<ScriptHost>()) {
  if (kind_ == ScriptKind::Unit) control_ = std::make_unique<TSelfControlItem>();
  host_->SetHooks({
      .OutFunctionCall = [this](const std::string& name, const std::string& args) { return OutCall(name, args); },
      .GetValue = [this](const std::string& name, std::string& value,
                         std::uint8_t& kind) { LookUp(name, value, kind); },
      .SetValue =
          [this](const std::string& name, std::string& value) {
            if (control_) control_->SetPropertyHandler(name, value);
            else if (console_.Assigned) console_.Assigned(name, value);
          },
      // A script reads the book's members and writes nothing.
      .LoadStream =
          [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
            if (!stream) stream = std::make_unique<TMemoryStream>();
            // Mode 1 stores the stream.
            if (mode != 0) return;
            std::string bytes;
            stream->Clear();
            if (console_.ReadMember && console_.ReadMember(name, bytes)) stream->WriteString(bytes);
            stream->SetPosition(0);
          },
      .WritesShelf = [] { return false; },
  });
}

ScriptCheck::~ScriptCheck() {
  // The control's program goes before the sandbox's folder.
  control_.reset();
  host_.reset();
}

std::pair<std::string, std::vector<std::pair<std::size_t, int>>> ScriptCheck::UnitText(const std::string& File) {
  TStringList lines;
  lines.SetText(File);
  std::vector<std::pair<std::size_t, int>> starts;
  std::string joined = TUnitContent::JoinLines(lines, &starts);
  for (auto& start : starts) ++start.second;
  return {std::move(joined), std::move(starts)};
}

bool ScriptCheck::IsUnit(const std::string& File) {
  const std::string_view start = TrimView(File);
  return start.size() > 5 && gbk::equalsNoCase(start.substr(0, 4), "UNIT") &&
         static_cast<unsigned char>(start[4]) <= ' ';
}

std::unique_ptr<ScriptCheck> ScriptCheck::StartUnit(const std::string& File, int Width, int Height,
                                                    const std::string& ParamStr, ScriptConsole Console) {
  auto [joined, starts] = UnitText(File);
  auto unit = std::make_unique<ScriptCheck>(ScriptKind::Unit, std::move(joined), std::move(starts), std::move(Console));
  if (unit->LoadUnit(Width, Height, ParamStr, File.size())) unit->CheckBlocks();
  return unit;
}

std::vector<LineProblem> ScriptCheck::CheckUnit(const std::string& File, int Width, int Height,
                                                const std::string& ParamStr, ScriptConsole Console) {
  return StartUnit(File, Width, Height, ParamStr, std::move(Console))->Problems();
}

TProgramBody& ScriptCheck::Program() { return host_->Program(); }

const ScriptHost& ScriptCheck::Host() const { return *host_; }

bool ScriptCheck::HasErrors() const {
  return std::any_of(problems_.begin(), problems_.end(), [](const LineProblem& p) { return !p.Warning; });
}

void ScriptCheck::Report(int Line, std::string Text, bool Warning) {
  problems_.push_back({Line, std::move(Text), Warning});
}

int ScriptCheck::LineOfName(const std::string& Name) const {
  if (Name.empty()) return 0;
  const bool wordStart = gbk::isWordChar(Name.front()), wordEnd = gbk::isWordChar(Name.back());
  for (std::size_t at = gbk::findNoCase(text_, Name); at != std::string::npos;
       at = gbk::findNoCase(text_, Name, at + 1)) {
    const std::size_t after = at + Name.size();
    if ((wordStart && at > 0 && gbk::isWordChar(text_[at - 1])) ||
        (wordEnd && after < text_.size() && gbk::isWordChar(text_[after])))
      continue;
    return File().LineOfOffset(at);
  }
  return 0;
}

bool ScriptCheck::IsVerb(const std::string& Name) const {
  return kind_ == ScriptKind::Unit ? IsControlVerbName(Name) : IsPageCommandName(Name);
}

std::string ScriptCheck::OutCall(const std::string& Name, const std::string& Args) {
  if (kind_ == ScriptKind::Page && gbk::equalsNoCase(Name, kEcho)) host_->Echo(commands::EchoedText(Args));
  if (IsVerb(Name)) return console_.Verb ? console_.Verb(Name, Args) : std::string();
  // A call of no name is no call the author wrote. Until a routine's first
  // compile has read its header, the program lists it under the empty name,
  // so that first compile takes the empty word at the cut-off end of a
  // routine whose END is missing for a call (the check of the block tells
  // the missing END, with its line). No verb and no routine answers it.
  if (TrimView(Name).empty()) return {};
  if (std::find(unanswered_.begin(), unanswered_.end(), Name) == unanswered_.end()) unanswered_.push_back(Name);
  return {};
}

void ScriptCheck::LookUp(const std::string& Name, std::string& Value, std::uint8_t& Kind) {
  if (control_) {
    control_->GetPropertyHandler(Name, Value, Kind);
    if (Kind != kindUnknown) return;
  } else if (kind_ == ScriptKind::Page) {
    const std::string upper = gbk::upper(Name);
    if (upper == pagevalues::Width || upper == pagevalues::Height) {
      Value = std::to_string(upper == pagevalues::Width ? kPageWidth : kPageHeight);
      Kind = kindInteger;
      return;
    }
    if (upper == pagevalues::Version) {
      Value = std::to_string(installnames::ReaderVersion);
      Kind = kindInteger;
      return;
    }
    if (upper.starts_with(pagevalues::LabelPrefix)) {
      Value = "0";
      Kind = kindInteger;
      return;
    }
    if (std::find(std::begin(pagevalues::Names), std::end(pagevalues::Names), upper) != std::end(pagevalues::Names)) {
      Value = "\"\"";
      Kind = kindString;
      return;
    }
  }
  if (std::find(undeclared_.begin(), undeclared_.end(), Name) == undeclared_.end()) undeclared_.push_back(Name);
}

std::string ScriptCheck::NoVerb(const std::string& Name) const {
  return "no verb \"" + Name + "\" exists: it is no routine of the script and no " +
         (kind_ == ScriptKind::Unit ? "verb of the control" : "command of the page") + ", so the call does nothing";
}

ScriptFile ScriptCheck::File() const {
  std::vector<std::string> routines;
  const TProgramBody& program = host_->Program();
  for (int i = 0; i < program.RoutineCount(); ++i) routines.push_back(program.Routine(i).GetText());
  return ScriptFile(text_, lineStarts_, scriptRunText_, routines);
}

bool ScriptCheck::Guarded(const std::function<void()>& Work, const std::string* RunText) {
  TProgramBody& program = host_->Program();
  try {
    Sandbox::Scope scope(*sandbox_);
    Work();
    return true;
  } catch (const std::exception& e) {
    int line = 0;
    std::string place;
    const ScriptFile file = File();
    if (program.FailedPoint() >= 0) {
      const auto point = static_cast<std::size_t>(program.FailedPoint());
      if (const TScript* routine = RoutineNamed(program, gbk::upper(program.FailedRoutine()))) {
        const std::string text = routine->GetText();
        line = file.Line(&text, routine->PointSource(point));
        place = routine->RoutineName() + ": ";
      } else if (RunText || scriptRuns_) {
        const std::string& text = RunText ? *RunText : scriptRunText_;
        line = file.Line(RunText, CompiledRunBlock(program, text)->PointSource(point));
        place = "run block: ";
      }
    }
    Report(line, place + e.what());
    return false;
  }
}

void ScriptCheck::PageBlock(std::string& Block) {
  const std::string code = std::exchange(Block, std::string());
  // Blocks come in the order of the page; the same text may stand twice.
  std::size_t at = text_.find(code, blockCursor_);
  if (at == std::string::npos) at = text_.find(code);
  else blockCursor_ = at + code.size();
  const std::string upper = gbk::upper(code);
  const bool routine = gbk::contains(upper, "FUNCTION ") || gbk::contains(upper, "PROCEDURE ");
  const std::string name = routine ? TScriptItem(code).Name() : std::string();
  const bool before = !name.empty() && host_->Defines(name);
  const ScriptHost::PageBlockKind taken = host_->TakePageBlock(code);
  if (taken == ScriptHost::PageBlockKind::Declarations && gbk::contains(upper, "BEGIN")) {
    Report(File().LastLine(&code),
           "the block holds BEGIN, but the reader runs a block only when it holds \"BEGIN \" and \"END;\": it takes "
           "this one for declarations, and nothing of it runs (is its END missing, or written \"END.\"?)");
    return;
  }
  if (taken != ScriptHost::PageBlockKind::Run) {
    if (!routine || (!name.empty() && !before)) return;
    const int line = File().LineOfOffset(at);
    const std::string header = TextStart(code);
    if (name.empty())
      Report(line,
             "the reader takes no routine from \"" + header +
                 "\": it joins the page's lines with nothing between them, and finds a routine's header only "
                 "where VAR or BEGIN has a blank on either side; put a blank at the end of the header's line",
             true);
    else Report(line, "a routine of this name came before: \"" + header + "\" is dropped", true);
    return;
  }
  pageRunTexts_.push_back(code);
  host_->EchoText.clear();
  Guarded(
      [&] {
        host_->Program().Compile();
        host_->Program().RunText(code);
      },
      &pageRunTexts_.back());
  Block = host_->EchoText;
}

bool ScriptCheck::LoadUnit(int Width, int Height, const std::string& ParamStr, std::size_t FileBytes) {
  const std::size_t held = TSelfControlItem::UnitTextHeld();
  if (!control_->HoldUnitText(FileBytes)) {
    Report(0, "the unit is not loaded: its " + std::to_string(FileBytes) + " bytes and the " + std::to_string(held) +
                  " bytes of units that the self-drawn controls alive hold are more than the " +
                  std::to_string(limits::kUnitTextBytes) +
                  " the reader lets them hold together, and the control runs no script");
    return false;
  }
  unitLoaded_ = true;
  control_->SetWidth(Width);
  control_->SetHeight(Height);
  control_->SetParamStr(ParamStr);
  TUnitContent unit;
  if (!Guarded([&] { unit.Parse(text_); }, nullptr)) return true;
  if (!Guarded(
          [&] {
            LoadUnitInto(unit, host_->Program(), [&](std::string& routine) { host_->AddRoutine(routine); });
            host_->Program().Compile();
          },
          nullptr))
    return true;
  // A control calls its unit's init once the unit is loaded.
  if (host_->Defines("init")) Guarded([&] { host_->Program().CallRoutine("init", ""); }, nullptr);
  return true;
}

void ScriptCheck::LoadScript(bool Run) {
  scriptRunText_ = text_;
  host_->Program().ExtractRoutines(scriptRunText_);
  scriptRuns_ = Run;
  if (!Run) return;
  Guarded(
      [&] {
        host_->Program().Compile();
        host_->Program().RunText(scriptRunText_);
      },
      nullptr);
}

std::optional<std::string> ScriptCheck::Call(const std::string& Name, const std::string& Args) {
  std::string result;
  if (!Guarded(
          [&] {
            host_->Program().Compile();
            result = host_->Program().CallRoutine(Name, Args);
          },
          nullptr)) {
    TellRunFindings();
    return std::nullopt;
  }
  TellRunFindings();
  return result;
}

std::vector<ScriptCheck::Block> ScriptCheck::Blocks() {
  compiledRunBlocks_.clear();
  std::vector<Block> blocks;
  TProgramBody& program = host_->Program();
  for (int i = 0; i < program.RoutineCount(); ++i)
    blocks.push_back({program.Routine(i).RoutineName(), &program.Routine(i), nullptr, true});
  for (const std::string& text : pageRunTexts_) {
    compiledRunBlocks_.push_back(CompiledRunBlock(program, text));
    blocks.push_back({"run block", compiledRunBlocks_.back().get(), &text, false});
  }
  if (scriptRuns_) {
    compiledRunBlocks_.push_back(CompiledRunBlock(program, scriptRunText_));
    blocks.push_back({"run block", compiledRunBlocks_.back().get(), nullptr, false});
  }
  return blocks;
}

std::vector<std::pair<std::string, std::string>> ScriptCheck::DumpedBlocks() {
  std::vector<std::pair<std::string, std::string>> dumped;
  for (const Block& block : Blocks()) dumped.emplace_back(block.title, DumpPoints(block.script->Points()));
  return dumped;
}

std::optional<std::size_t> ScriptCheck::ParameterCount(const std::string& Routine) {
  // A routine reads its header when it compiles.
  RunDroppingErrors([&] { host_->Program().Compile(); });
  const TScript* routine = RoutineNamed(host_->Program(), gbk::upper(Trim(Routine)));
  if (!routine) return std::nullopt;
  return ReadParameters(routine->ParameterText()).size();
}

void ScriptCheck::CheckBlocks() {
  RunDroppingErrors([&] { host_->Program().Compile(); });
  const ScriptFile file = File();
  std::vector<Block> blocks = Blocks();
  // A routine's text is looked up in the file as the routine holds it.
  std::vector<std::string> texts;
  texts.reserve(blocks.size());
  for (Block& block : blocks)
    if (block.routine) {
      texts.push_back(block.script->GetText());
      block.text = &texts.back();
    }
  for (const Block& block : blocks) {
    CheckBlock(block, file);
    CheckArguments(block, file);
    CheckCalls(block, file);
    CheckVerbs(block, file);
    CheckSounds(block, file);
  }
  TellRunFindings();
}

// What the runs met that no check of the blocks told of.
void ScriptCheck::TellRunFindings() {
  for (const std::string& name : std::exchange(undeclared_, {})) {
    const std::string trimmed = Trim(name);
    if (arguments_.contains(trimmed)) continue;
    if (trimmed != name && !trimmed.empty())
      Report(LineOfName(trimmed), "\"" + name +
                                      "\" is not declared: a statement takes its arguments as written, blanks "
                                      "included, so the blank next to a comma makes another name than \"" +
                                      trimmed + "\"; its value is empty. Write the arguments without blanks");
    else Report(LineOfName(trimmed), "\"" + name + "\" is not declared; its value is empty");
  }
  for (const std::string& name : std::exchange(unanswered_, {}))
    if (toldVerbs_.insert(name).second) Report(LineOfName(name), NoVerb(name));
}

// What the compile of a block passed over: a word it could not place, an
// IF or loop left without a jump target, a loop without a BEGIN...END
// body, a BEGIN left open.
void ScriptCheck::CheckBlock(const Block& block, const ScriptFile& file) {
  const TScript& script = *block.script;
  auto line = [&](std::size_t at) { return file.Line(block.text, at); };
  const bool stopped = script.CompileStoppedAt() != std::string::npos;
  const bool open = !stopped && script.CompileLeftBlockOpen();
  const std::string stopWord = gbk::upper(script.CompileStopWord());
  const std::string title = block.title + ": ";
  if (stopped && (stopWord == "PROCEDURE" || stopWord == "FUNCTION"))
    Report(line(script.CompileStoppedAt()), title + "a BEGIN has no END before this routine, which it takes in");
  else if (stopped)
    Report(line(script.CompileStoppedAt()),
           title + "the compiler stopped at \"" + script.CompileStopWord() +
               "\", which is no statement, keyword or declared name; what follows does not run");
  const std::vector<ExecPoint>& points = script.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& p = points[i];
    const bool unset = (p.kind == pointConditional && (p.target1 == 0 || p.target2 == 0)) ||
                       (p.kind == pointLoopTest && (p.target1 == 0) != (p.target2 == 0));
    // A loop whose body is no BEGIN...END block keeps both targets unset:
    // the run passes over its test and does the statement after it once.
    const bool noBody = p.kind == pointLoopTest && p.target1 == 0 && p.target2 == 0 && !p.text1.empty();
    if (!unset && !noBody) continue;
    const int at = line(script.PointSource(i));
    if (noBody) {
      if (!stopped)
        Report(at, title + "the loop \"" + p.text1 +
                       "\" has no BEGIN...END body, so the statement after it runs once, with no test");
      continue;
    }
    if (p.text1.empty() && p.kind == pointConditional) Report(at, title + "IF without THEN");
    else if (p.text1.empty()) Report(at, title + "WHILE without DO");
    // A stop or a missing END leaves the IFs and loops before it open.
    else if (!stopped && !open && p.kind == pointConditional)
      Report(at, title + "the IF \"" + p.text1 +
                     "\" is not completed, so the run ends there when it takes the missing way: an IF without ELSE "
                     "is completed by the next assignment or call of its block (write a neutral one, such as x := x;, "
                     "after it)");
    else if (!stopped && !open) Report(at, title + "the loop \"" + p.text1 + "\" is not closed, so the run ends there");
  }
  if (open)
    Report(file.LastLine(block.text),
           title + "a BEGIN has no END, so what follows it up to here runs inside it (is an END missing?)");
}

// Calls of the program's routines whose argument count differs from the
// routine's parameter count: the language binds what there is, leaves the
// other parameters at their first values and drops the arguments beyond
// them, without a word.
void ScriptCheck::CheckCalls(const Block& block, const ScriptFile& file) {
  const TProgramBody& program = host_->Program();
  const std::vector<ExecPoint>& points = block.script->Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& point = points[i];
    std::vector<std::pair<std::string, std::size_t>> calls;
    if (point.kind == pointStatement) {
      // A statement cuts its arguments at the first ")".
      std::string text = Trim(point.text1);
      if (text.starts_with('@')) continue;
      std::string name = gbk::upper(Trim(CutOutsideQuotes(text, '(')));
      if (!IsRoutineName(program, name)) continue;
      const std::string args = CutOutsideQuotes(text, ')');
      std::size_t given = 0;
      for (QuoteCutter cut(args, ','); !cut.Done(); cut.Next()) ++given;
      calls.emplace_back(std::move(name), given);
    } else if (point.kind == pointAssignment || point.kind == pointConditional || point.kind == pointLoopTest) {
      for (const std::string* text : {&point.text1, &point.text2})
        for (ExpressionCall& call :
             CallsIn(*text, [&](const std::string& name) { return IsRoutineName(program, name); }))
          calls.emplace_back(std::move(call.Name), call.Given);
    }
    for (const auto& [name, given] : calls) {
      const TScript& routine = *RoutineNamed(program, name);
      const std::size_t wanted = ReadParameters(routine.ParameterText()).size();
      if (given == wanted) continue;
      Report(file.Line(block.text, block.script->PointSource(i)),
             block.title + ": " + routine.RoutineName() + " takes " + Count(wanted, "argument") + ", the call gives " +
                 std::to_string(given) +
                 (given < wanted ? ": the parameters left over keep their first values"
                                 : ": the arguments beyond them are dropped"));
    }
  }
}

// The calls of a block whose names nothing answers: not the language's own
// statements, no routine of the program, no verb of the host.
void ScriptCheck::CheckVerbs(const Block& block, const ScriptFile& file) {
  const std::vector<ExecPoint>& points = block.script->Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind != pointStatement) continue;
    std::string text = Trim(points[i].text1);
    // An indirection names its routine only when it runs.
    if (text.empty() || text[0] == '@' || gbk::upper(text) == "EXIT") continue;
    const bool call = script::FindOutsideQuotes(text, '(') != std::string::npos;
    // A call with arguments goes out upper-cased, a bare word as written.
    const std::string name = call ? gbk::upper(Trim(CutOutsideQuotes(text, '('))) : text;
    if ((call && TScript::IsBuiltInStatement(name)) || IsRoutineName(host_->Program(), gbk::upper(name)) ||
        IsVerb(name) || !toldVerbs_.insert(name).second)
      continue;
    Report(file.Line(block.text, block.script->PointSource(i)), block.title + ": " + NoVerb(name));
  }
}

// The sounds that a run of the page's verbs plays, noted instead.
class PlayedSounds : public VerbHost {
public:
  void PlaySound(const std::string& Sound) override { Sounds.push_back(Sound); }
  void PlaySoundThenRun(const std::string& Sound, const std::string&) override { Sounds.push_back(Sound); }
  std::vector<std::string> Sounds;
};

// The text that a statement hands to the host for its arguments, when
// every argument is written as a value (a literal or a constant), as the
// run looks them up: each value followed by a comma. Nothing when one is
// a name whose value only a run knows.
std::optional<std::string> WrittenValues(const std::string& statement) {
  std::string rest = statement;
  CutOutsideQuotes(rest, '(');
  const std::string argText = CutOutsideQuotes(rest, ')');
  TVars none;
  std::string values;
  for (QuoteCutter cut(argText, ','); !cut.Done();) {
    std::string value;
    if (none.GetValue(cut.Next(), value) == kindUnknown) return std::nullopt;
    values += value + ",";
  }
  return values;
}

// A statement reads each of its arguments as a variable's name or a
// literal, up to the first ")": an expression there is looked up as a name
// that no variable has, and gives the empty value.
void ScriptCheck::CheckArguments(const Block& block, const ScriptFile& file) {
  const std::vector<ExecPoint>& points = block.script->Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind != pointStatement) continue;
    std::string text = Trim(points[i].text1);
    if (text.empty() || text[0] == '@' || script::FindOutsideQuotes(text, '(') == script::npos) continue;
    const std::string name = gbk::upper(Trim(CutOutsideQuotes(text, '(')));
    // FILLARRAY takes the rest of its text as written.
    if (name == "FILLARRAY") continue;
    const std::string written = WrittenArguments(text);
    const std::string cut = CutOutsideQuotes(text, ')');
    std::string fault;
    std::vector<std::string> readAs;
    for (QuoteCutter piece(cut, ','); !piece.Done();) readAs.push_back(Trim(piece.Next()));
    if (written != cut) {
      fault = name + " reads its argument as a variable's name and ends it at the first \")\": \"" + written +
              "\" is read as \"" + cut + "\", which no variable is called";
    } else {
      for (const std::string& argument : readAs)
        if (!LooksUp(argument)) {
          fault = name + " reads its argument \"" + argument + "\" as a variable's name, and no variable is called so";
          break;
        }
    }
    if (fault.empty()) continue;
    // The run would tell of the same name as undeclared.
    for (const std::string& argument : readAs) arguments_.insert(argument);
    Report(file.Line(block.text, block.script->PointSource(i)),
           block.title + ": " + fault + "; its value is empty. Put the value into a variable first (v := " + written +
               "; " + name + "(v))");
  }
}

// Whether each argument of an expression's call is one literal: a string
// in quotes or a number. An expression's arguments are worked out before
// the call, so that only such a call names its values as written.
bool ArgumentsAreLiterals(const std::string& call) {
  std::string rest = call;
  CutOutsideQuotes(rest, '(');
  const std::string argText = WrittenArguments(rest);
  for (QuoteCutter cut(argText, ','); !cut.Done();) {
    const std::string argument = Trim(cut.Next());
    const bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"' &&
                        argument.find('"', 1) == argument.size() - 1;
    const int kind = ClassifyText(argument);
    if (!quoted && kind != 1 && kind != 2) return false;
  }
  return true;
}

// The calls of a point that play a sound through a verb of the host: the
// point's own statement, or a call inside its expressions whose arguments
// are literals (the host's verb answers a function call as it answers the
// statement). Each with its name and its text through its ")".
std::vector<std::pair<std::string, std::string>> SoundCalls(const ExecPoint& point, const TProgramBody& program) {
  // Only the verbs that play a sound run in the check: the others would act.
  auto plays = [&](const std::string& name) {
    return (name == "PLAYSOUND" || name == "PLAYSOUNDTHENRUN") && !IsRoutineName(program, name);
  };
  std::vector<std::pair<std::string, std::string>> calls;
  if (point.kind == pointStatement) {
    const std::string text = Trim(point.text1);
    if (text.empty() || text[0] == '@' || script::FindOutsideQuotes(text, '(') == script::npos) return calls;
    std::string rest = text;
    std::string name = gbk::upper(Trim(CutOutsideQuotes(rest, '(')));
    if (plays(name)) calls.emplace_back(std::move(name), text);
  } else if (point.kind == pointAssignment || point.kind == pointConditional || point.kind == pointLoopTest) {
    for (const std::string* text : {&point.text1, &point.text2})
      for (ExpressionCall& call : CallsIn(*text, plays))
        if (ArgumentsAreLiterals(call.Text)) calls.emplace_back(std::move(call.Name), std::move(call.Text));
  }
  return calls;
}

std::string SoundFault(const ScriptConsole& console, const std::string& sound) {
  const auto& readSound = console.ReadSound ? console.ReadSound : console.ReadMember;
  std::string bytes;
  const SoundKind soundKind = KindOfSound(sound);
  if (!readSound || !readSound(sound, bytes) || bytes.empty()) return "which the book does not hold";
  if (soundKind == SoundKind::None) return "whose name says no kind of sound the reader plays (\".WAV\" or \".OGG\")";
  TMemoryStream stream(bytes);
  if (soundKind == SoundKind::OggVorbis && console.BookVersion >= kFirstSwappedVersion) SwapOggBlocks(stream);
  if (SoundPlays(soundKind, stream)) return {};
  return soundKind == SoundKind::Wave
             ? "which does not read as a WAV sound of PCM samples"
             : "which does not read as an Ogg Vorbis sound (the reader says its format is unknown)";
}

// A sound played by a name written in the call, through the reader's own
// verb, checked as the page view plays it. A name that only a run knows,
// or a download, is not judged.
void ScriptCheck::CheckSounds(const Block& block, const ScriptFile& file) {
  if (!console_.ReadSound && !console_.ReadMember) return;
  const VerbHosts host = kind_ == ScriptKind::Unit ? kControlVerb : kPageVerb;
  const std::vector<ExecPoint>& points = block.script->Points();
  for (std::size_t i = 0; i < points.size(); ++i)
    for (const auto& [name, text] : SoundCalls(points[i], host_->Program())) {
      const std::optional<std::string> args = WrittenValues(text);
      if (!args) continue;
      PlayedSounds played;
      if (!RunHostVerb(played, host, name, *args)) continue;
      for (const std::string& sound : played.Sounds) {
        if (ResourceCache::IsDownload(sound)) continue;
        if (const std::string why = SoundFault(console_, sound); !why.empty())
          Report(file.Line(block.text, block.script->PointSource(i)),
                 block.title + ": " + name + " plays \"" + sound + "\", " + why + ": nothing plays");
      }
    }
}
