#include "script/programbody.h"

#include <set>
#include <unordered_map>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "script/eval/exp.h"
#include "script/eval/expressioncache.h"
#include "script/eval/fastexp.h"
#include "script/script.h"
#include "script/stepbudget.h"
#include "script/values/scripttext.h"
#include "script/values/vars.h"
#include "script/values/workmeter.h"
#include "script/wordsearch.h"

namespace {

// Bare words that name host commands.
constexpr std::string_view kHostCommandWords[] = {
    ".STARTACTION", ".CLICK",      ".VCLIP",      ".HCLIP",      "PLAYSOUND",     "BACKMUSIC",  "STOPACTION",
    "DUPITEM",      "CREATETIMER", "DELETETIMER", "ACTIVETIMER", "DEACTIVETIMER", "CREATEITEM",
};

// "@name.rest" with name a literal or a constant becomes value.rest; false
// when the name is neither.
bool RewriteIndirection(std::string& name) {
  if (name.empty() || name[0] != '@' || gbk::find(name, '.') == script::npos) return true;
  std::string rest = name.substr(1);
  std::string head = CutOutsideQuotes(rest, '.');
  TVars none;
  std::string value;
  if (none.GetValue(head, value) == kindUnknown) return false;
  name = script::DropQuotes(value) + "." + rest;
  return true;
}

}  // namespace

class TProgramBody::Core {
public:
  explicit Core(ScriptEngine kind) : engine(kind) {
    context->globals = &globals;
    context->stepLimit = ScriptWorkScope::RequestSteps();
  }

  ScriptEngine engine;
  TVars globals;
  std::vector<std::unique_ptr<TScript>> routines;
  TOutFunctionCall outCall;
  TSetValue setValue;
  TGetValue getValue;
  TLoadStream loadStream;
  std::shared_ptr<RunContext> context = std::make_shared<RunContext>();
  std::shared_ptr<ExpressionCache> expressions = std::make_shared<ExpressionCache>();
  std::unique_ptr<ExpressionEngine> argumentEvaluator;
  // The routines by upper-cased, trimmed name, lowest index first; kept up
  // to date whenever a routine is added or its name changes.
  std::unordered_map<std::string, std::set<std::size_t>> routineIndex;

  bool Fast() const { return engine == ScriptEngine::Fast; }

  std::unique_ptr<ExpressionEngine> NewEvaluator() {
    if (Fast()) return std::make_unique<FastExp>(expressions);
    return std::make_unique<TExp>();
  }

  // A block wired to the program: value lookup, out-call, stream,
  // variable and function tests, assignment.
  std::unique_ptr<TScript> NewBlock(std::string text) {
    auto block = std::make_unique<TScript>(NewEvaluator(), context);
    if (Fast()) {
      block->CacheCompiles();
      block->BindNames();
      block->SetValueCall([this](const std::string& n, CallTarget& t, const std::vector<ScriptValue>& a,
                                 ScriptValue& r) { return CallWithValues(n, t, a, r); });
    }
    block->SetGetValue([this](const std::string& n, std::string& v, std::uint8_t& k) { GetValueHandler(n, v, k); });
    block->SetOutFunctionCall([this](const std::string& n, const std::string& a) { return CallRoutine(n, a); });
    block->SetLoadStream(loadStream);
    block->LoadText(std::move(text));
    block->SetIsVar([this](const std::string& n) { return IsVarHandler(n); });
    block->SetIsFunction([this](const std::string& w) { return IsFunctionHandler(w); });
    block->SetSetValue([this](const std::string& n, std::string& v) { SetValueHandler(n, v); });
    return block;
  }

  void GetValueHandler(const std::string& name, std::string& value, std::uint8_t& kind) {
    std::string n = name;
    const bool names = RewriteIndirection(n);
    if (names) {
      kind = globals.GetValue(n, value);
      if (kind != kindUnknown) return;
    }
    // A name no table of the script holds costs the look-ups that missed,
    // and the host's, beyond a step; so does an indirection that names
    // nothing, which missed them as well.
    script::ChargeSteps(limits::kUndeclaredNameSteps);
    if (names && getValue) {
      value.clear();
      getValue(n, value, kind);
      // What the host answers is made for the script.
      script::ChargeBytes(value.size());
    }
  }

  void SetValueHandler(const std::string& name, std::string& value) {
    std::string n = name;
    if (!RewriteIndirection(n)) return;
    if (setValue) setValue(n, value);
    globals.SetValue(n, value);
  }

  bool IsVarHandler(const std::string& name) { return globals.Exists(name); }

  bool IsFunctionHandler(const std::string& text) {
    std::string word = gbk::upper(Trim(text));
    if (FindRoutine(word)) return true;
    for (std::string_view fragment : kHostCommandWords)
      if (word.find(fragment) != std::string::npos) return true;
    return false;
  }

  // The first routine of a name (upper-cased and trimmed).
  const TScript* FindRoutine(const std::string& upperName) {
    auto it = routineIndex.find(upperName);
    return it == routineIndex.end() || it->second.empty() ? nullptr : routines[*it->second.begin()].get();
  }

  static std::string IndexKey(const std::string& name) { return gbk::upper(Trim(name)); }

  void IndexRoutine(std::size_t i) { routineIndex[IndexKey(routines[i]->RoutineName())].insert(i); }

  void RenameInIndex(std::size_t i, const std::string& before) {
    auto it = routineIndex.find(IndexKey(before));
    if (it != routineIndex.end()) {
      it->second.erase(i);
      if (it->second.empty()) routineIndex.erase(it);
    }
    IndexRoutine(i);
  }

  // A call from the host starts a new step budget; a call made while a
  // script runs (a host hook calling back) spends the running one.
  void StartBudget() {
    if (context->depth != 0) return;
    context->steps = 0;
    context->failedPoint = -1;
  }

  std::string GlobalLookUp(const std::string& name) {
    std::string value;
    std::uint8_t kind = kindUnknown;
    GetValueHandler(name, value, kind);
    return value;
  }

  // The names that CallRoutine runs on the globals before any routine.
  static bool IsProgramStatement(std::string_view upperName) {
    return IsArrayFileStatement(upperName) || upperName == "SYSLOADFILE" || upperName == "SYSSAVEFILE" ||
           upperName == "ARRAYX" || upperName == "ARRAYY";
  }

  std::string CallRoutine(const std::string& name, const std::string& args) {
    StartBudget();
    std::string upper = gbk::upper(Trim(name));
    if (IsArrayFileStatement(upper)) {
      std::string rest = args;
      std::string array = CutOutsideQuotes(rest, ',');
      std::string file = script::DropQuotes(GlobalLookUp(rest));
      if (upper == "LOADFROMFILE" || upper == "SAVETOFILE") globals.SetStreamHook(loadStream);
      RunFileOperation(globals, upper, array, file);
      return "";
    }
    if (upper == "SYSLOADFILE" || upper == "SYSSAVEFILE") {
      RunShelfFileOperation(globals, upper, args, context->WritesShelf());
      return "";
    }
    if (upper == "ARRAYX" || upper == "ARRAYY") {
      std::string rest = args;
      std::string array = CutOutsideQuotes(rest, ',');
      std::string size = std::to_string(upper == "ARRAYX" ? globals.ArrayX(array) : globals.ArrayY(array));
      globals.SetValue(rest, size);
      return size;
    }
    if (const TScript* routine = FindRoutine(upper)) return RunCopy(*routine, args).Text();
    if (!outCall) return "Nothing";
    // A call that the host answers costs its resolution among the host's
    // words and objects whatever it does, far beyond a step.
    script::ChargeSteps(limits::kHostCallSteps);
    std::string result = outCall(name, args);
    // What the host answers is made for the script.
    script::ChargeBytes(result.size());
    return result;
  }

  // A value that an argument text gives back as itself when a binding cuts
  // it out, trims it and evaluates it, with no lookup: a whole number, the
  // empty text, TRUE or FALSE, one quoted string, digits and points.
  static bool PassesAsItself(const ScriptValue& value) {
    if (value.IsWhole()) return true;
    const std::string& t = value.Text();
    if (t.empty() || script::IsTrueFalse(t)) return true;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.find('"', 1) == t.size() - 1;
    for (char c : t)
      if (c != '.' && (c < '0' || c > '9')) return false;
    return true;
  }

  // A call of a routine of the program from an expression, with the values
  // its argument text would hold; false, having done nothing, when the call
  // must go out as that text.
  bool CallWithValues(const std::string& upperName, CallTarget& target, const std::vector<ScriptValue>& args,
                      ScriptValue& result) {
    StartBudget();
    // The routine a name finds (or that it finds none) changes only with
    // the routine names.
    if (target.names != context->routineNames) {
      const bool trimmed = upperName.empty() || (static_cast<unsigned char>(upperName.front()) > ' ' &&
                                                 static_cast<unsigned char>(upperName.back()) > ' ');
      const std::string key = trimmed ? upperName : Trim(upperName);
      const TScript* found = FindRoutine(key);
      target.routine = found && !IsProgramStatement(key) ? found : nullptr;
      target.names = context->routineNames;
    }
    const auto* routine = static_cast<const TScript*>(target.routine);
    if (!routine) return false;
    for (const ScriptValue& value : args)
      if (!PassesAsItself(value)) return false;
    result = RunCopy(*routine, args);
    return true;
  }

  // Runs a fresh copy of a routine: its variables anew (arrays empty), its
  // points, and the arguments bound to its parameters; the arguments are an
  // argument text or the values it would hold.
  template <typename Arguments>
  ScriptValue RunCopy(const TScript& routine, const Arguments& args) {
    NestingGuard nesting(*context);
    SpareBlock spare(*this, routine);
    std::unique_ptr<TScript>& copy = spare.block;
    if (Fast()) {
      copy->ShareCompiled(routine);
    } else {
      CopyEntries(routine.OwnVariables(), copy->OwnVariables());
      CopyEntries(routine.ValueParameters(), copy->ValueParameters());
      CopyEntries(routine.NameParameters(), copy->NameParameters());
      std::string name, parameters;
      std::uint8_t kind = 0;
      int count = routine.GetHeader(name, parameters, kind);
      copy->SetHeader(name, parameters, kind);
      for (int i = 0; i < count; ++i) copy->AddPoint(routine.GetPoint(i));
    }
    Bind(*copy, args);
    copy->Run();
    return copy->BlockKind() >= blockFunctionBoolean ? copy->TakeResult() : ScriptValue();
  }

  // A block for one fresh routine copy, taken from the spare blocks when
  // there is one and given back when the call ends, however it ends. A
  // block given back is wired like a new one and, in the fast engine, takes
  // everything it runs anew from the routine it copies, its code text
  // aside, which a copy never compiles.
  class SpareBlock {
  public:
    SpareBlock(Core& core, const TScript& routine) : core_(core) {
      if (!core_.Fast()) {
        block = core_.NewBlock(routine.GetText());
        return;
      }
      if (core_.spareBlocks.empty()) {
        block = core_.NewBlock("");
        wiredTo_ = core_.streamVersion;
        return;
      }
      block = std::move(core_.spareBlocks.back().block);
      wiredTo_ = core_.spareBlocks.back().wiredTo;
      core_.spareBlocks.pop_back();
      // The program's other hooks never change; its stream hook may have.
      if (wiredTo_ != core_.streamVersion) {
        block->SetLoadStream(core_.loadStream);
        block->LoadText("");
        wiredTo_ = core_.streamVersion;
      }
    }
    ~SpareBlock() {
      if (!core_.Fast() || core_.spareBlocks.size() >= kMaxSpareBlocks) return;
      // What the call left in its variables goes now, not when the block
      // runs again.
      block->ReleaseValues();
      core_.spareBlocks.push_back({std::move(block), wiredTo_});
    }
    SpareBlock(const SpareBlock&) = delete;
    SpareBlock& operator=(const SpareBlock&) = delete;

    std::unique_ptr<TScript> block;

  private:
    Core& core_;
    std::uint64_t wiredTo_ = 0;  // the stream hook the block has
  };
  static constexpr std::size_t kMaxSpareBlocks = 64;
  struct Spare {
    std::unique_ptr<TScript> block;
    std::uint64_t wiredTo;
  };
  std::vector<Spare> spareBlocks;
  // Changes whenever the stream hook changes.
  std::uint64_t streamVersion = 0;

  static void CopyEntries(const TVars& from, TVars& to) {
    std::string entryName;
    for (int i = 0; from.GetEntry(i, entryName) >= 0; ++i) to.AddEntry(from.GetEntryShape(i));
  }

  void Bind(TScript& copy, std::string args) {
    const std::shared_ptr<const ParameterList> held = copy.Parameters();
    const ParameterList& parameters = *held;
    // One evaluator serves every binding; a binding nested in another (a
    // host hook that calls back) makes its own.
    std::unique_ptr<ExpressionEngine> arguments = std::move(argumentEvaluator);
    if (!arguments) {
      arguments = NewEvaluator();
      arguments->SetValueHook(
          [this](const std::string& n, std::string& v, std::uint8_t& k) { GetValueHandler(n, v, k); });
    }
    // Kept for the next binding, without long values of this one.
    struct GiveBack {
      std::unique_ptr<ExpressionEngine>& slot;
      std::unique_ptr<ExpressionEngine>& evaluator;
      const std::uint64_t charged = script::BytesCharged();
      ~GiveBack() {
        if (script::BytesCharged() != charged) evaluator->ReleaseScratch();
        if (!slot) slot = std::move(evaluator);
      }
    } giveBack{argumentEvaluator, arguments};
    // Arguments beyond the parameters are cut off and left unbound. The
    // texts of name parameters, one place per parameter, are made at the
    // first.
    std::vector<std::string> texts;
    std::vector<const std::string*> names;
    QuoteCutter cut(args, ',');
    for (std::size_t k = 0; !cut.Done(); ++k) {
      std::string arg = Trim(cut.Next());
      if (k >= parameters.size()) continue;
      const RoutineParameter& parameter = parameters[k];
      if (parameter.byValue) {
        copy.OwnVariables().SetValue(parameter.name, arguments->ValueOf(arg));
      } else if (!parameter.mode.empty() && parameter.name != arg) {
        if (names.empty()) {
          texts.resize(parameters.size());
          names.resize(parameters.size());
        }
        texts[k] = std::move(arg);
        names[k] = &texts[k];
      }
    }
    if (!names.empty()) copy.BindNameParameters(names);
  }

  // The same for values that their argument text would give back as
  // themselves.
  static void Bind(TScript& copy, const std::vector<ScriptValue>& args) {
    const ParameterList& parameters = *copy.Parameters();
    std::vector<const std::string*> names;  // made at the first name parameter
    for (std::size_t k = 0; k < args.size() && k < parameters.size(); ++k) {
      const RoutineParameter& parameter = parameters[k];
      if (parameter.byValue) {
        TVars& own = copy.OwnVariables();
        if (parameter.slot >= 0) own.SetAt(parameter.slot, args[k]);
        else own.SetValue(parameter.name, args[k].Text());
      } else if (!parameter.mode.empty() && parameter.name != args[k].Text()) {
        names.resize(parameters.size());
        names[k] = &args[k].Text();
      }
    }
    if (!names.empty()) copy.BindNameParameters(names);
  }

  void RunText(const std::string& text) {
    StartBudget();
    NestingGuard nesting(*context);
    std::unique_ptr<TScript> block = NewBlock(text);
    if (Fast()) {
      // A run block starts with no variables and an empty status stack, so
      // its compile depends only on the text and the program's shape.
      RunTextKey key{globals.Version(), context->routineNames};
      auto it = runTexts.find(text);
      if (it != runTexts.end() && it->second.key == key) {
        block->ShareCompiled(*it->second.block);
      } else {
        block->Compile();
        if (block->CompiledQuietly() && text.size() <= kMaxRunTextBytes) {
          if (runTexts.size() >= kMaxRunTexts || runTextBytes + text.size() > kMaxRunTextBytes) {
            runTexts.clear();
            runTextBytes = 0;
          }
          auto compiled = NewBlock(text);
          compiled->ShareCompiled(*block);
          auto [place, added] = runTexts.insert_or_assign(text, CompiledRunText{key, std::move(compiled)});
          if (added) runTextBytes += text.size();
        }
      }
    } else {
      block->Compile();
    }
    block->Run();
  }

  // Routine blocks never run and keep their texts, so what their compiles
  // depend on changes only with the globals and the routine names: when
  // every compile of the last round could be skipped afterwards and neither
  // has changed since, every compile now would be skipped too.
  void CompileRoutines() {
    const CompileRound round{globals.Version(), context->routineNames, routines.size()};
    if (allSkippable && round == lastRound) return;
    allSkippable = false;
    for (std::size_t i = 0; i < routines.size(); ++i) {
      std::string before = routines[i]->RoutineName();
      routines[i]->Compile();
      if (routines[i]->RoutineName() != before) {
        ++context->routineNames;
        RenameInIndex(i, before);
      }
    }
    allSkippable = true;
    for (const std::unique_ptr<TScript>& routine : routines) allSkippable = allSkippable && routine->CompileSkippable();
    lastRound = {globals.Version(), context->routineNames, routines.size()};
  }

  void AddBlock(std::string text) {
    routines.push_back(NewBlock(std::move(text)));
    IndexRoutine(routines.size() - 1);
    ++context->routineNames;
  }

  // The text is read through a moving start instead of being cut from the
  // front, and each search sees the rest of the text as the cut text would
  // be, answered by an index of the three words made once: a text of many
  // routines, or of many BEGINs, is taken apart in linear time.
  void ExtractRoutines(std::string& text) {
    for (std::string_view keyword : {"function", "procedure"}) {
      std::string kept;
      std::size_t at = 0;
      enum Word : std::size_t { kKeyword, kBegin, kEnd };
      const WholeWordIndex index(text, {keyword, "begin", "end"});
      auto find = [&](Word word) {
        const std::size_t p = index.From(at, word);
        return p == std::string::npos ? 0 : p - at + 1;
      };
      auto take = [&](std::string& into, std::size_t count) {
        count = std::min(text.size() - at, count);
        into.append(text, at, count);
        at += count;
      };
      for (std::size_t p; (p = find(kKeyword)) != 0;) {
        take(kept, p - 1);
        std::size_t begin = find(kBegin);
        std::string routine;
        take(routine, begin != 0 ? begin - 1 + 5 : 4);
        for (int depth = 1; depth != 0;) {
          std::size_t e = find(kEnd);
          std::size_t b = find(kBegin);
          if (b == 0 || b > e) {
            // Through "end" and the character after it (normally ";").
            take(routine, e == 0 ? 3 : e - 1 + 3 + 1);
            if (--depth == 0) AddBlock(std::move(routine));
          } else {
            take(routine, b - 1 + 5);
            ++depth;
          }
        }
      }
      kept.append(text, at);
      text = std::move(kept);
    }
  }

  // The owner let go during a run: no more calls reach the host, and the
  // running blocks stop.
  void Release() {
    // A hook may be running right now: keep it until the program goes.
    retiredOutCall = std::move(outCall);
    retiredSetValue = std::move(setValue);
    retiredGetValue = std::move(getValue);
    retiredLoadStream = std::move(loadStream);
    outCall = nullptr;
    setValue = nullptr;
    getValue = nullptr;
    loadStream = nullptr;
    ++streamVersion;
    context->hostAssigns = false;
    context->released = true;
  }

private:
  struct CompileRound {
    std::uint64_t globals, routineNames;
    std::size_t routines;
    bool operator==(const CompileRound&) const = default;
  };
  bool allSkippable = false;
  CompileRound lastRound{};

  struct RunTextKey {
    std::uint64_t globals, routines;
    bool operator==(const RunTextKey&) const = default;
  };
  struct CompiledRunText {
    RunTextKey key;
    std::unique_ptr<TScript> block;
  };
  // Run texts made at run time (calls with their arguments) would grow
  // the cache without end: it starts anew beyond so many texts or bytes.
  static constexpr std::size_t kMaxRunTexts = 512;
  static constexpr std::size_t kMaxRunTextBytes = 4u << 20;
  std::unordered_map<std::string, CompiledRunText> runTexts;
  std::size_t runTextBytes = 0;

  TOutFunctionCall retiredOutCall;
  TSetValue retiredSetValue;
  TGetValue retiredGetValue;
  TLoadStream retiredLoadStream;
};

TProgramBody::TProgramBody(ScriptEngine engine) : core_(std::make_shared<Core>(engine)) {}

TProgramBody::~TProgramBody() {
  if (core_.use_count() > 1) core_->Release();
}

void TProgramBody::SetOutFunctionCall(TOutFunctionCall hook) { core_->outCall = std::move(hook); }
void TProgramBody::SetSetValue(TSetValue hook) {
  core_->context->hostAssigns = static_cast<bool>(hook);
  core_->setValue = std::move(hook);
}
void TProgramBody::SetGetValue(TGetValue hook) { core_->getValue = std::move(hook); }
void TProgramBody::SetLoadStream(TLoadStream hook) {
  core_->loadStream = std::move(hook);
  ++core_->streamVersion;
}

void TProgramBody::DeclareVar(std::string_view name, int type) { core_->globals.Declare(name, type); }
void TProgramBody::SetVar(std::string_view name, std::string_view value) { core_->globals.SetValue(name, value); }

std::string TProgramBody::GetVar(std::string_view name, std::uint8_t& kind) {
  std::string value;
  kind = core_->globals.GetValue(name, value);
  if (kind == kindUnknown) {
    value.clear();
    if (core_->getValue) core_->getValue(std::string(name), value, kind);
  }
  return value;
}

void TProgramBody::AddRoutine(std::string text) { core_->AddBlock(std::move(text)); }

void TProgramBody::ExtractRoutines(std::string& text) { core_->ExtractRoutines(text); }

void TProgramBody::Compile() {
  auto keep = core_;
  keep->CompileRoutines();
}

void TProgramBody::RunText(const std::string& text) {
  auto keep = core_;
  keep->RunText(text);
}

std::string TProgramBody::CallRoutine(const std::string& name, const std::string& args) {
  auto keep = core_;
  return keep->CallRoutine(name, args);
}

void TProgramBody::GetValueHandler(const std::string& name, std::string& value, std::uint8_t& kind) {
  core_->GetValueHandler(name, value, kind);
}
void TProgramBody::SetValueHandler(const std::string& name, std::string& value) { core_->SetValueHandler(name, value); }
bool TProgramBody::IsVarHandler(const std::string& name) { return core_->IsVarHandler(name); }
bool TProgramBody::IsFunctionHandler(const std::string& text) { return core_->IsFunctionHandler(text); }

const std::string& TProgramBody::FailedRoutine() const { return core_->context->failedRoutine; }
std::int64_t TProgramBody::FailedPoint() const { return core_->context->failedPoint; }

int TProgramBody::RoutineCount() const { return static_cast<int>(core_->routines.size()); }
const TScript& TProgramBody::Routine(int index) const { return *core_->routines.at(static_cast<std::size_t>(index)); }
TVars& TProgramBody::Globals() { return core_->globals; }
void TProgramBody::SetStepLimit(std::int64_t limit) { core_->context->stepLimit = limit; }

void TProgramBody::SetWritesShelf(std::function<bool()> hook) { core_->context->writesShelf = std::move(hook); }
