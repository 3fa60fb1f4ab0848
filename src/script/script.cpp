#include "script/script.h"

#include <algorithm>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/eval/exp.h"
#include "script/eval/expressionrewrite.h"
#include "script/values/constants.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"
#include "script/wordsearch.h"

TScript::TScript() : TScript(std::make_unique<TExp>(), std::make_shared<RunContext>()) {}

TScript::TScript(std::unique_ptr<ExpressionEngine> engine, std::shared_ptr<RunContext> context)
    : NameSlots(ownVars_, context->globals), evaluator_(std::move(engine)), context_(std::move(context)) {
  evaluator_->SetValueHook(
      [this](const std::string& name, std::string& value, std::uint8_t& kind) { kind = GetValue(name, value); });
  evaluator_->SetNameSlots(this);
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
  Adopt(std::move(points), std::make_shared<PreparedPoints>());
}

void TScript::Adopt(std::shared_ptr<const PointList> points, std::shared_ptr<PreparedPoints> prepared) {
  if (running_ > 0) retired_.push_back({std::move(points_), std::move(prepared_)});
  points_ = std::move(points);
  prepared_ = std::move(prepared);
}

PointList& TScript::WritablePoints() {
  // Points shared with another block are copied before they change.
  auto own = std::make_shared<PointList>(*points_);
  SetPoints(own);
  lastCompileReusable_ = false;
  return *own;
}

std::vector<TScript::Landing> TScript::Landings() const {
  const PointList& points = *points_;
  const auto count = static_cast<std::int64_t>(points.size());
  std::vector<Landing> to(static_cast<std::size_t>(count) + 1);
  for (std::int64_t i = 0; i <= count; ++i) to[static_cast<std::size_t>(i)] = {i, 0};
  if (!bindNames_) return to;
  // Where the point leads on when it does nothing itself; -1 when it does
  // something.
  auto successor = [&](std::int64_t i) -> std::int64_t {
    const ExecPoint& p = points[static_cast<std::size_t>(i)];
    if (p.kind == pointJump && p.target1 + p.target2 != 0) return p.target1 < 1 ? count : p.target1 - 1;
    if (p.kind == pointJump || p.kind == pointMarker) return i + 1;
    return -1;
  };
  // Each point's landing is worked out once, from the landing of the point
  // it leads to, so that long runs of markers (deeply nested blocks) cost
  // time in proportion to their points.
  enum class State : std::uint8_t { Open, Walking, Landed, Circling };
  std::vector<State> state(static_cast<std::size_t>(count), State::Open);
  auto stateOf = [&](std::int64_t i) { return i >= count ? State::Landed : state[static_cast<std::size_t>(i)]; };
  auto landingOf = [&](std::int64_t i) { return i >= count ? Landing{i, 0} : to[static_cast<std::size_t>(i)]; };
  std::vector<std::int64_t> path;
  for (std::int64_t start = 0; start < count; ++start) {
    path.clear();
    std::int64_t i = start;
    while (stateOf(i) == State::Open) {
      ++ThreadWorkCount().ItemsScanned;
      const std::int64_t next = successor(i);
      if (next < 0) {
        state[static_cast<std::size_t>(i)] = State::Landed;
        break;
      }
      state[static_cast<std::size_t>(i)] = State::Walking;
      path.push_back(i);
      i = next;
    }
    // Markers and jumps that lead round in a circle, or into one, are run
    // one by one.
    const bool circle = stateOf(i) == State::Walking || stateOf(i) == State::Circling;
    for (auto k = path.rbegin(); k != path.rend(); ++k) {
      const auto at = static_cast<std::size_t>(*k);
      if (circle) {
        state[at] = State::Circling;
      } else {
        const Landing after = landingOf(i);
        to[at] = {after.index, after.steps + 1};
        state[at] = State::Landed;
      }
      i = *k;
    }
  }
  return to;
}

const TScript::PreparedPoints& TScript::Prepare() {
  if (!prepared_) prepared_ = std::make_shared<PreparedPoints>();
  PreparedPoints& prepared = *prepared_;
  if (prepared.ready) return prepared;
  prepared.ready = true;
  const auto count = static_cast<std::int64_t>(points_->size());
  const std::vector<Landing> landings = Landings();
  auto landAt = [&](std::int64_t index) {
    Landing to = index > count ? Landing{index, 0} : landings[static_cast<std::size_t>(index)];
    if (to.index < count) ++to.steps;
    return to;
  };
  auto jumpTo = [&](std::int32_t target) { return landAt(target < 1 ? count : target - 1); };
  prepared.start = landAt(0);
  prepared.resultIndex = ownVars_.FindIndex("result");
  auto longText = [](std::string_view text) -> std::uint32_t {
    return text.size() > limits::kFreeBytes ? static_cast<std::uint32_t>(text.size()) : 0;
  };
  for (std::size_t i = 0; i < points_->size(); ++i) {
    const ExecPoint& p = (*points_)[i];
    PreparedPoint q;
    q.next = landAt(static_cast<std::int64_t>(i) + 1);
    q.onTrue = jumpTo(p.target1);
    q.onFalse = jumpTo(p.target2);
    switch (p.kind) {
      case pointAssignment:
        q.text1 = evaluator_->Prepare(Trim(p.text1));
        q.text2 = evaluator_->Prepare(Trim(p.text2));
        q.long1 = longText(q.text1->text);
        q.long2 = longText(q.text2->text);
        q.plainTarget = bindNames_ && script::IsPlainName(q.text1->text);
        if (q.plainTarget) q.targetName = q.text1->text;
        break;
      case pointConditional:
      case pointLoopTest:
        q.text1 = evaluator_->Prepare(Trim(p.text1));
        q.long1 = longText(q.text1->text);
        break;
      case pointStatement:
        q.exit = gbk::upper(Trim(p.text1)) == "EXIT";
        q.long1 = longText(p.text1);
        break;
      default: break;
    }
    prepared.points.push_back(std::move(q));
  }
  return prepared;
}

void TScript::ShareCompiled(const TScript& other) {
  // A block that ran the same compile of the routine before has its header
  // and the shapes of its variables: only their values start anew. (The
  // points and their preparation are made anew by every compile, and held
  // here, so they tell the compile.)
  if (points_ == other.points_ && prepared_ == other.prepared_ && ownVars_.Count() == other.ownVars_.Count()) {
    ownVars_.ResetValues(other.ownVars_);
  } else {
    Adopt(other.points_, other.prepared_);
    routineName_ = other.routineName_;
    parameterList_ = other.parameterList_;
    blockKind_ = other.blockKind_;
    // The parameter tables serve only to copy a routine, which a copy never
    // is; the own variables are what a run uses.
    ownVars_.CopyShapes(other.ownVars_);
  }
  // A function's result is taken anew at the end of the run, and names are
  // bound anew.
  result_ = ScriptValue();
  boundNames_.reset();
}

const std::shared_ptr<const ParameterList>& TScript::ReadParameterList() {
  if (!prepared_) prepared_ = std::make_shared<PreparedPoints>();
  PreparedPoints& prepared = *prepared_;
  if (!prepared.parameters) {
    auto parameters = std::make_shared<ParameterList>(ReadParameters(parameterList_));
    for (RoutineParameter& parameter : *parameters)
      if (parameter.byValue && script::IsPlainName(parameter.name)) parameter.slot = ownVars_.FindIndex(parameter.name);
    prepared.parameters = std::move(parameters);
  }
  return prepared.parameters;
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
  // What was read from the header before is read again.
  SetPoints(points_);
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

void TScript::BindNameParameters(const std::vector<const std::string*>& texts) {
  const std::shared_ptr<const ParameterList> held = Parameters();
  const ParameterList& parameters = *held;
  // The shape of the call: the kind of each bound text. A name that is not
  // all word characters may be found across the places of bound texts.
  std::string shape(texts.size(), static_cast<char>(BoundKind::None));
  bool shared = bindNames_;
  bool any = false;
  for (std::size_t k = 0; shared && k < texts.size(); ++k) {
    if (!texts[k]) continue;
    const std::string& name = parameters[k].name;
    const BoundKind kind = KindOfBoundText(parameters, texts, k);
    shared = kind != BoundKind::None && !name.empty() && std::all_of(name.begin(), name.end(), gbk::isWordChar);
    shape[k] = static_cast<char>(kind);
    any = true;
  }
  if (!shared) {
    for (std::size_t k = 0; k < texts.size(); ++k)
      if (texts[k]) SubstituteName(parameters[k].name, *texts[k]);
    return;
  }
  if (!any) return;
  boundNames_ = TemplateFor(shape);
  boundTexts_.resize(texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k)
    if (texts[k]) boundTexts_[k] = *texts[k];
}

std::shared_ptr<const NameTemplate> TScript::TemplateFor(const std::string& shape) {
  if (!prepared_) prepared_ = std::make_shared<PreparedPoints>();
  std::vector<std::shared_ptr<const NameTemplate>>& templates = prepared_->nameTemplates;
  for (const std::shared_ptr<const NameTemplate>& t : templates)
    if (t->Shape() == shape) return t;
  // A routine is called in a few shapes; beyond these many, start anew.
  constexpr std::size_t kMaxShapes = 16;
  if (templates.size() >= kMaxShapes) templates.clear();
  templates.push_back(std::make_shared<NameTemplate>(*points_, *Parameters(), shape, *evaluator_));
  return templates.back();
}

ScriptValue TScript::BoundValue(const BoundText& text) {
  if (const PreparedText* prepared = text.Prepared();
      prepared && text.FilledLength(boundTexts_) <= limits::kExpressionLength)
    return evaluator_->ValueOf(*prepared, boundTexts_);
  return evaluator_->ValueOf(std::string_view(text.Fill(boundTexts_)));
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

// A binding of a name holds while the own variables have the entries they
// had (a copy of a routine has those of the routine). Globals are only ever
// added, so a global stays the first of its name; a name bound to the host
// goes through the program's lookup, which finds a global declared since.
bool TScript::Holds(const NameSlot& slot) const {
  return slot.where != NameSlot::Unbound && slot.ownCount == ownVars_.Count();
}

// As GetValue and the program's lookup find a plain name: a constant, an
// own variable, a text that is no name, a global, the host.
void TScript::BindRead(NameSlot& slot, const std::string& name) {
  slot = NameSlot{};
  slot.ownCount = ownVars_.Count();
  std::string value;
  if (script::LookupConstantAnyCase(name, value)) {
    slot.where = NameSlot::Constant;
  } else if (int own = ownVars_.FindIndex(name); own >= 0) {
    slot.where = NameSlot::Own;
    slot.index = own;
  } else if (int code = ClassifyText(name); code != 3) {
    slot.where = NameSlot::Literal;
    slot.literal = gbk::upper(name);
    slot.kind = code == 0 ? kindString : code == 4 ? kindBoolean : kindInteger;
  } else if (!getValue_ || !context_->globals) {
    slot.where = NameSlot::Generic;
  } else if (int global = context_->globals->FindIndex(name); global >= 0) {
    slot.where = NameSlot::Global;
    slot.index = global;
  } else {
    slot.where = NameSlot::Host;
  }
}

// As GetValue and the program's lookup find the base of an element: an own
// variable, else a global; a constant or a text that is no name answers
// for itself and goes the long way, as does a name only the host knows.
void TScript::BindElement(NameSlot& slot, const std::string& base) {
  slot = NameSlot{};
  slot.ownCount = ownVars_.Count();
  slot.where = NameSlot::Generic;
  std::string value;
  if (script::LookupConstantAnyCase(base, value)) return;
  if (int own = ownVars_.FindIndex(base); own >= 0) {
    slot.where = NameSlot::Own;
    slot.index = own;
  } else if (ClassifyText(base) == 3 && getValue_ && context_->globals) {
    if (int global = context_->globals->FindIndex(base); global >= 0) {
      slot.where = NameSlot::Global;
      slot.index = global;
    }
  }
}

std::uint8_t TScript::ReadName(NameSlot& slot, const std::string& name, ScriptValue& value) {
  if (!Holds(slot)) BindRead(slot, name);
  switch (slot.where) {
    case NameSlot::Own: {
      const TVar& var = ownVars_.Entry(slot.index);
      value = var.value;
      return var.type;
    }
    case NameSlot::Global: {
      const TVar& var = context_->globals->Entry(slot.index);
      value = var.value;
      return var.type;
    }
    case NameSlot::Literal: value = slot.literal; return slot.kind;
    case NameSlot::Constant: script::LookupConstantAnyCase(name, value.MutableText()); return kindInteger;
    case NameSlot::Host: {
      std::string& text = value.MutableText();
      text.clear();
      std::uint8_t kind = kindUnknown;
      getValue_(name, text, kind);
      if (kind == kindUnknown) text.clear();
      return kind;
    }
    default: {
      std::string& text = value.MutableText();
      std::uint8_t kind = GetValue(name, text);
      if (kind == kindUnknown) text.clear();
      return kind;
    }
  }
}

// As Assign finds a plain name: an own variable; else, through the
// program's handler, a global (the host hook first, when there is one).
void TScript::BindTarget(NameSlot& slot, const std::string& name) {
  slot = NameSlot{};
  slot.ownCount = ownVars_.Count();
  if (int own = ownVars_.FindIndex(name); own >= 0) {
    slot.where = NameSlot::Own;
    slot.index = own;
  } else if (int global = setValue_ && context_->globals ? context_->globals->FindIndex(name) : -1; global >= 0) {
    slot.where = NameSlot::Global;
    slot.index = global;
  } else {
    slot.where = NameSlot::Generic;
  }
}

void TScript::AssignTo(NameSlot& slot, const std::string& name, ScriptValue&& value) {
  if (!Holds(slot)) BindTarget(slot, name);
  if (slot.where == NameSlot::Own) return ownVars_.SetAt(slot.index, std::move(value));
  if (slot.where == NameSlot::Global && !context_->hostAssigns)
    return context_->globals->SetAt(slot.index, std::move(value));
  Assign(name, value.Text());
}

bool TScript::AssignElement(NameSlot& slot, const ElementTarget& element, const ScriptValue& value) {
  if (!Holds(slot)) BindTarget(slot, element.base);
  TVars* vars = slot.where == NameSlot::Own                                ? &ownVars_
                : slot.where == NameSlot::Global && !context_->hostAssigns ? context_->globals
                                                                           : nullptr;
  std::size_t position = 0;
  if (!vars) return false;
  const TVar& var = vars->Entry(slot.index);
  if (element.numbered ? !ElementAtNumbers(var, element.numbers.data(), element.count, position)
                       : !ElementAtIndexes(var, element.values.data(), element.values.size(), position))
    return false;
  vars->SetElementAt(slot.index, position, value);
  return true;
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
