// TScript: running a compiled block: the point interpreter and the statements.
#include <algorithm>
#include <climits>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "base/colors.h"
#include "base/endrequest.h"
#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "base/wordtable.h"
#include "platform/dialogs.h"
#include "script/eval/reduction.h"
#include "script/script.h"
#include "script/stepbudget.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

namespace {

// Every point run counts against the bound of the call from the host, and
// against the account of the piece of work it belongs to; so does the work
// that the run's operations and the primitives below them charge
// (workmeter.h, base/limits/workaccount.h). A request to end the program
// stops the run at once.
class RunMeter final : public script::WorkMeter {
public:
  explicit RunMeter(RunContext& context)
      : context_(context),
        account_(limits::Current()),
        // Outside any work the run keeps a budget of its own, without a
        // bound, so that a refusal still ends it.
        shared_(account_ ? &account_->Steps : &own_) {}

  // The work that the run's operations and the primitives charge.
  void Spend(std::int64_t steps) override {
    charged_ += steps;
    Pay(steps);
  }
  void Refused(std::string_view text) override {
    refusal_ = text;
    shared_->limit = -1;
  }
  std::int64_t Charged() const { return charged_; }

  // The hot path of every step: two additions and two comparisons.
  void Pay(std::int64_t steps) {
    if (EndRequested()) script::ScriptError("The script was stopped because the reader is ending");
    context_.steps += steps;
    shared_->spent += steps;
    if ((context_.stepLimit != 0 && context_.steps > context_.stepLimit) || shared_->spent > shared_->limit)
      Overrun(steps);
  }

private:
  // Paid one by one, the steps would have stopped at the first one past a
  // limit: so many are counted, whatever the engine's steps at once.
  [[noreturn, gnu::noinline]] void Overrun(std::int64_t steps) {
    context_.steps -= steps;
    shared_->spent -= steps;
    if (!refusal_.empty()) script::ScriptError(refusal_);
    if (account_ && account_->Refused()) script::ScriptError(account_->Refusal());
    const std::int64_t callRoom = context_.stepLimit != 0 ? context_.stepLimit - context_.steps : steps;
    const std::int64_t workRoom = shared_->limit - shared_->spent;
    const bool callFirst = callRoom <= workRoom;
    const std::int64_t paid = std::max<std::int64_t>(std::min(callRoom, workRoom), 0) + 1;
    context_.steps += paid;
    shared_->spent += paid;
    if (callFirst)
      script::ScriptError("The script ran " + std::to_string(context_.stepLimit) +
                          " steps without ending and was stopped (an endless loop?)");
    shared_->exhausted = true;
    script::ScriptError("The scripts of this piece of work ran " + std::to_string(shared_->limit) +
                        " steps and were stopped (an endless loop?)");
  }

  RunContext& context_;
  limits::WorkAccount* const account_;
  StepBudget own_{0, std::numeric_limits<std::int64_t>::max()};
  StepBudget* const shared_;
  std::int64_t charged_ = 0;
  std::string refusal_;
};

// A run that worked on long texts lets go of what its evaluator keeps of
// them for the next evaluation, so that no number of blocks keeps them after
// their runs: past this many steps' worth of them (4 KiB).
constexpr std::int64_t kScratchKept = (4 << 10) / limits::kBytesPerStep;

}  // namespace

void TScript::Run() {
  RunContext& context = *context_;
  // The points stay for the run even when a nested call compiles this
  // block anew (Adopt keeps them).
  struct Running {
    TScript& block;
    const RunMeter& meter;
    Running(TScript& b, const RunMeter& m) : block(b), meter(m) { ++block.running_; }
    ~Running() {
      if (--block.running_ != 0) return;
      block.retired_.clear();
      if (meter.Charged() > kScratchKept) block.evaluator_->ReleaseScratch();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  };
  RunMeter meter(context);
  script::MeterScope metering(meter);
  Running running(*this, meter);
  const PointList* points = points_.get();
  const PreparedPoints& prepared = Prepared();
  const auto count = static_cast<std::int64_t>(points->size());
  auto spend = [&](std::int64_t steps) { meter.Pay(steps); };
  std::int64_t i = 0;
  // An error leaving the run notes the point it left, unless a block it
  // called noted its own first.
  struct FailureNote {
    RunContext& context;
    const std::string& routine;
    const std::int64_t& point;
    bool ended = false;  // the run came to its end
    ~FailureNote() {
      if (!ended && context.failedPoint < 0) {
        context.failedRoutine = routine;
        context.failedPoint = point;
      }
    }
  } failureNote{context, routineName_, i};
  auto land = [&](const Landing& to) {
    i = to.index;
    if (to.steps != 0 && !context.released) spend(to.steps);
  };
  // On to the point after this one, paying its step.
  auto advance = [&] { land(Landing{i + 1, i + 1 < count ? 1 : 0}); };
  // The template of a copy whose name parameters are bound without
  // changing its points: its texts stand in for the points' texts.
  const NameTemplate* const bound = boundNames_.get();
  land(prepared.start);
  while (i < count && !context.released) {
    const ExecPoint& point = (*points)[static_cast<std::size_t>(i)];
    const PreparedPoint& ready = prepared.points[static_cast<std::size_t>(i)];
    const BoundText* const bound1 = bound ? bound->Text1(static_cast<std::size_t>(i)) : nullptr;
    const BoundText* const bound2 = bound ? bound->Text2(static_cast<std::size_t>(i)) : nullptr;
    // A point's texts are read, and an expression's operations run, in
    // proportion to their length: a long point costs beyond its step. A
    // bound text costs as the text written out would.
    auto chargeText = [&](const BoundText* text, std::uint32_t longBytes) {
      if (!text) script::ChargeBytes(longBytes);
      else if (text->FilledLength(boundTexts_) > limits::kFreeBytes)
        script::ChargeBytes(TrimView(text->Fill(boundTexts_)).size());
    };
    switch (point.kind) {
      case pointAssignment: {
        if ((ready.long1 | ready.long2) != 0 || bound1 || bound2) {
          chargeText(bound1, ready.long1);
          chargeText(bound2, ready.long2);
        }
        if (ready.plainTarget && !bound1) {
          // A plain name has no index list to work out first.
          ScriptValue value = bound2 ? BoundValue(*bound2) : evaluator_->ValueOf(*ready.text2);
          script::ChargeValue(value);
          AssignTo(ready.target, ready.targetName, std::move(value));
        } else {
          ElementTarget element;
          std::string target = bound1 ? evaluator_->ResolveName(std::string_view(bound1->Fill(boundTexts_)))
                                      : evaluator_->ResolveTarget(*ready.text1, element);
          ScriptValue value = bound2 ? BoundValue(*bound2) : evaluator_->ValueOf(*ready.text2);
          script::ChargeValue(value);
          if (!element.found) Assign(target, value.Text());
          else if (!AssignElement(ready.target, element, value)) Assign(ElementName(element), value.Text());
        }
        land(ready.next);
        break;
      }
      case pointLoopTest:
        if (point.target1 + point.target2 == 0) {
          land(ready.next);
          break;
        }
        [[fallthrough]];
      case pointConditional: {
        // A jump to an unset target (0) ends the run.
        chargeText(bound1, ready.long1);
        const ScriptValue condition = bound1 ? BoundValue(*bound1) : evaluator_->ValueOf(*ready.text1);
        script::ChargeValue(condition);
        land(IsTrue(condition) ? ready.onTrue : ready.onFalse);
        break;
      }
      case pointStatement:
        if (bound1) {
          const std::string text = bound1->Fill(boundTexts_);
          script::ChargeBytes(text.size());
          if (gbk::upper(Trim(text)) == "EXIT") {
            i = count;
          } else {
            ExecStatement(text);
            land(ready.next);
          }
        } else if (ready.exit) {
          i = count;
        } else {
          script::ChargeBytes(ready.long1);
          ExecStatement(point.text1);
          land(ready.next);
        }
        break;
      case pointJump:
        if (point.target1 + point.target2 != 0) land(ready.onTrue);
        else advance();
        break;
      default: advance(); break;
    }
  }
  // The value of `result` as a lookup of the plain name gives it.
  if (blockKind_ >= blockFunctionBoolean) {
    if (prepared.resultIndex >= 0) result_ = ownVars_.Entry(prepared.resultIndex).value;
    else result_ = ScriptValue();
  }
  failureNote.ended = true;
}

// The statements of a block: built-in statements, and calls that go to
// routines and the host through the out-call.
class StatementRunner {
public:
  StatementRunner(TScript& script, std::string name, std::string argText)
      : script_(script), name_(std::move(name)), argText_(std::move(argText)) {
    for (QuoteCutter cut(argText_, ','); !cut.Done();) args_.push_back(cut.Next());
  }

  void Run() {
    if (const Handler handler = BuiltIn(name_)) return (this->*handler)();
    if (IsArrayFileStatement(name_)) return ArrayFile();
    CallOut();
  }

  // Whether the upper-cased name is a statement of the language itself.
  static bool IsBuiltIn(std::string_view name) { return BuiltIn(name) || IsArrayFileStatement(name); }

private:
  using Handler = void (StatementRunner::*)();

  static Handler BuiltIn(std::string_view name) {
    static constexpr WordEntry<Handler> kBuiltIns[] = {
        {"INC", &StatementRunner::Inc},
        {"DEC", &StatementRunner::Dec},
        {"DELETE", &StatementRunner::Delete},
        {"COLORTORGB", &StatementRunner::ColorToRgb},
        {"FILLARRAY", &StatementRunner::FillArray},
        {"SHOWMESSAGE", &StatementRunner::ShowMessage},
        {"ARRAYX", &StatementRunner::ArraySize},
        {"ARRAYY", &StatementRunner::ArraySize},
        {"SYSLOADFILE", &StatementRunner::ShelfFile},
        {"SYSSAVEFILE", &StatementRunner::ShelfFile},
    };
    // Handed the name upper-cased.
    static constexpr WordTable<WordRule::Exact, WordEntry<Handler>> kTable(kBuiltIns);
    const WordEntry<Handler>* builtIn = kTable.Find(name);
    return builtIn ? builtIn->Run : nullptr;
  }

  void Inc() { Step(1); }
  void Dec() { Step(-1); }
  std::string Arg(std::size_t i) const { return i < args_.size() ? args_[i] : std::string(); }
  std::string LookUp(const std::string& name) {
    std::string value;
    script_.GetValue(name, value);
    script::ChargeBytes(value.size());
    return value;
  }
  // A built-in statement's names are looked up and assigned by their
  // texts, at many times the cost of a step each.
  std::string Read(const std::string& name) {
    script::ChargeSteps(limits::kStatementNameSteps);
    return LookUp(name);
  }
  void Write(const std::string& name, const std::string& value) {
    script::ChargeSteps(limits::kStatementNameSteps);
    script_.Assign(name, value);
  }
  std::string Call(const std::string& args) { return script_.outCall_ ? script_.outCall_(name_, args) : std::string(); }

  void Step(int delta) {
    int value = StrToInt(Read(argText_));
    if ((delta > 0 && value == INT_MAX) || (delta < 0 && value == INT_MIN)) script::ScriptError("Integer overflow");
    Write(argText_, std::to_string(value + delta));
  }

  void Delete() {
    std::string text = script::DropQuotes(Read(Arg(0)));
    int index = StrToInt(Read(Arg(1)));
    int count = StrToInt(Read(Arg(2)));
    if (index >= 1 && static_cast<std::size_t>(index) <= text.size() && count > 0)
      text.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    Write(Arg(0), script::Quote(text));
  }

  void ColorToRgb() {
    std::string text = script::DropQuotes(Read(Arg(0)));
    for (char& c : text)
      if (c == '#') c = '$';
    auto colour = static_cast<std::uint32_t>(StringToColor(text));
    Write(Arg(1), std::to_string((colour >> 16) & 0xFF));
    Write(Arg(2), std::to_string((colour >> 8) & 0xFF));
    Write(Arg(3), std::to_string(colour & 0xFF));
  }

  void FillArray() {
    std::string rest = argText_;
    std::string name = CutOutsideQuotes(rest, ',');
    Write(name, rest);
  }

  void ShowMessage() {
    std::string value = Read(Arg(0));
    if (!value.empty()) value = script::DropQuotes(value);
    Current<DialogService>().ShowMessage(value);
  }

  void ArraySize() {
    bool x = name_ == "ARRAYX";
    TVars& vars = script_.ownVars_;
    if (vars.ArrayX(Arg(0)) >= 0) {
      Write(Arg(1), std::to_string(x ? vars.ArrayX(Arg(0)) : vars.ArrayY(Arg(0))));
    } else if (script_.outCall_) {
      vars.SetValue(Arg(1), Call(Arg(0) + "," + Arg(1)));
    }
  }

  void ArrayFile() {
    std::string file = script::DropQuotes(LookUp(Arg(1)));
    if (RunFileOperation(script_.ownVars_, name_, Arg(0), file) == kindUnknown && script_.outCall_)
      Call(Arg(0) + "," + Arg(1));
  }

  void ShelfFile() {
    if (RunShelfFileOperation(script_.ownVars_, name_, argText_, script_.context_->WritesShelf()) == kindUnknown &&
        script_.outCall_)
      Call(argText_);
  }

  // The looked-up values go to a routine of the program as they are; a call
  // that no routine takes goes out as their texts, each followed by a comma.
  void CallOut() {
    if (!script_.outCall_) return;
    std::vector<ScriptValue> values;
    for (const std::string& arg : args_) values.emplace_back(LookUp(arg));
    CallTarget target;
    ScriptValue result;
    if (script_.valueCall_ && script_.valueCall_(name_, target, values, result)) return;
    std::string text;
    for (const ScriptValue& value : values) {
      text += value.Text();
      text += ',';
    }
    Call(text);
  }

  TScript& script_;
  std::string name_;
  std::string argText_;
  std::vector<std::string> args_;
};

bool TScript::IsBuiltInStatement(std::string_view upperName) { return StatementRunner::IsBuiltIn(upperName); }

void TScript::ExecStatement(const std::string& text) {
  std::string word = text;
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '@') {
    t.erase(0, 1);
    std::string member;
    bool hasMember = false;
    if (std::size_t dot = gbk::find(t, '.'); dot != script::npos) {
      member = t.substr(dot + 1);
      t.erase(dot);
      hasMember = true;
    }
    std::string value;
    std::uint8_t kind = GetValue(t, value);
    if (kind != kindUnknown && !value.empty() && value[0] == '"')
      value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    word = hasMember ? value + "." + member : value;
  }
  if (gbk::find(word, '(') == script::npos) {
    if (outCall_) outCall_(word, "");
    return;
  }
  std::string rest = word;
  std::string name = gbk::upper(Trim(CutOutsideQuotes(rest, '(')));
  std::string argText = CutOutsideQuotes(rest, ')');
  StatementRunner(*this, std::move(name), std::move(argText)).Run();
}
