#include "script/script.h"

#include "base/sysutils.h"
#include "script/eval/exp.h"
#include "script/script_text.h"
#include "script/word_search.h"

TScript::TScript() : TScript(std::make_unique<TExp>(), std::make_shared<RunContext>()) {}

TScript::TScript(std::unique_ptr<ExpressionEngine> engine, std::shared_ptr<RunContext> context)
    : evaluator_(std::move(engine)), context_(std::move(context)) {
  evaluator_->SetValueHook(
      [this](const std::string& name, std::string& value, std::uint8_t& kind) { kind = GetValue(name, value); });
}

void TScript::LoadText(std::string text) {
  codeText_ = std::move(text);
  ownVars_.SetStreamHook(loadStream_);
  evaluator_->SetOutCall(outCall_);
}

std::uint64_t TScript::GlobalsVersion() const { return context_->globals ? context_->globals->Version() : 0; }

void TScript::RecordCompileState() {
  lastCompile_ = {codeText_, GlobalsVersion(), context_->routineNames, ownVars_.Version()};
}

bool TScript::SameAsLastCompile() const {
  return lastCompile_.own == ownVars_.Version() && lastCompile_.routines == context_->routineNames &&
         lastCompile_.globals == GlobalsVersion() && lastCompile_.text == codeText_;
}

const std::shared_ptr<const PointList>& TScript::NoPoints() {
  // Never changed: a block copies its points before it changes them.
  static const std::shared_ptr<const PointList> none = std::make_shared<PointList>();
  return none;
}

void TScript::SetPoints(std::shared_ptr<const PointList> points) {
  points_ = std::move(points);
  prepared_ = std::make_shared<PreparedPoints>();
}

PointList& TScript::WritablePoints() {
  // Points shared with another block are copied before they change.
  auto own = std::make_shared<PointList>(*points_);
  SetPoints(own);
  lastCompileReusable_ = false;
  return *own;
}

const TScript::PreparedPoints& TScript::Prepared() {
  if (!prepared_) prepared_ = std::make_shared<PreparedPoints>();
  PreparedPoints& prepared = *prepared_;
  if (prepared.size() == points_->size()) return prepared;
  prepared.clear();
  for (const ExecPoint& p : *points_) {
    PreparedPoint q;
    switch (p.kind) {
      case pointAssignment:
        q.text1 = evaluator_->Prepare(Trim(p.text1));
        q.text2 = evaluator_->Prepare(Trim(p.text2));
        break;
      case pointConditional:
      case pointLoopTest: q.text1 = evaluator_->Prepare(Trim(p.text1)); break;
      case pointStatement: q.exit = gbk::upper(Trim(p.text1)) == "EXIT"; break;
      default: break;
    }
    prepared.push_back(std::move(q));
  }
  return prepared;
}

void TScript::ShareCompiled(const TScript& other) {
  points_ = other.points_;
  prepared_ = other.prepared_;
  routineName_ = other.routineName_;
  parameterList_ = other.parameterList_;
  blockKind_ = other.blockKind_;
  // A function's result is taken anew at the end of the run.
  resultText_.clear();
  // The parameter tables serve only to copy a routine, which a copy never
  // is; the own variables are what a run uses.
  ownVars_.CopyShapes(other.ownVars_);
}

int TScript::GetHeader(std::string& name, std::string& parameters, std::uint8_t& kind) const {
  name = routineName_;
  parameters = parameterList_;
  kind = blockKind_;
  return static_cast<int>(points_->size());
}

void TScript::SetHeader(std::string name, std::string parameters, std::uint8_t kind) {
  routineName_ = std::move(name);
  parameterList_ = std::move(parameters);
  blockKind_ = kind;
}

ExecPoint TScript::GetPoint(int index) const {
  if (index < 0 || index >= static_cast<int>(points_->size())) return ExecPoint{};
  return (*points_)[static_cast<std::size_t>(index)];
}

void TScript::AddPoint(const ExecPoint& point) {
  if (point.kind != pointNone) WritablePoints().push_back(point);
}

void TScript::SubstituteName(std::string_view name, std::string_view replacement) {
  for (ExecPoint& p : WritablePoints()) {
    p.text1 = ReplaceName(std::move(p.text1), name, replacement);
    p.text2 = ReplaceName(std::move(p.text2), name, replacement);
  }
}

std::uint8_t TScript::GetValue(std::string_view name, std::string& value) {
  std::uint8_t kind = ownVars_.GetValue(name, value);
  if (kind != kindUnknown || !getValue_) return kind;
  value.clear();
  getValue_(std::string(name), value, kind);
  return kind;
}

void TScript::Assign(const std::string& name, const std::string& value) {
  if (ownVars_.SetValue(name, value) != kindUnknown || !setValue_) return;
  std::string hostValue = value;
  setValue_(name, hostValue);
}

std::string DumpPoints(const PointList& points) {
  static const char* names[] = {"assign", "cond", "marker", "statement", "jump", "?", "loop"};
  std::string out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ExecPoint& p = points[i];
    out += std::to_string(i + 1) + " " + (p.kind <= pointLoopTest ? names[p.kind] : "?");
    switch (p.kind) {
      case pointAssignment: out += " " + p.text1 + " := " + p.text2; break;
      case pointConditional:
      case pointLoopTest:
        out += " (" + p.text1 + "; " + std::to_string(p.target1) + ", " + std::to_string(p.target2) + ")";
        break;
      case pointStatement: out += " " + p.text1; break;
      case pointJump: out += " (" + std::to_string(p.target1) + ", " + std::to_string(p.target2) + ")"; break;
      default: break;
    }
    out += "\n";
  }
  return out;
}
