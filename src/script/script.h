#pragma once
// One block of script code: a routine or a run block. It owns its three
// variable tables (own variables, value parameters, name parameters), its
// evaluator and its compile-time status stack. Compiling turns the code
// text into a flat list of points (scriptcompiler.cpp); running interprets
// them (script_run.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/eval/expressionengine.h"
#include "script/eval/nameslots.h"
#include "script/execpoint.h"
#include "script/nametemplate.h"
#include "script/parameterlist.h"
#include "script/runcontext.h"
#include "script/values/scripthooks.h"
#include "script/values/vars.h"

// Block kinds: 0 run block, 1 procedure, 20..23 function of BOOLEAN,
// INTEGER, REAL, STRING.
enum : std::uint8_t {
  blockRun = 0,
  blockProcedure = 1,
  blockFunctionBoolean = 20,
  blockFunctionInteger = 21,
  blockFunctionReal = 22,
  blockFunctionString = 23,
};

class TScript : public NameSlots {
public:
  // A block with the reference evaluator and a run context of its own.
  TScript();
  TScript(std::unique_ptr<ExpressionEngine> engine, std::shared_ptr<RunContext> context);
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  void SetGetValue(TGetValue hook) { getValue_ = std::move(hook); }
  void SetSetValue(TSetValue hook) { setValue_ = std::move(hook); }
  void SetIsVar(T_isVar hook) { isVar_ = std::move(hook); }
  void SetIsFunction(T_isFunction hook) { isFunction_ = std::move(hook); }
  void SetOutFunctionCall(TOutFunctionCall hook) { outCall_ = std::move(hook); }
  void SetLoadStream(TLoadStream hook) { loadStream_ = std::move(hook); }
  // Calls of the program's routines with values, from call statements and,
  // handed on, from the evaluator.
  void SetValueCall(TValueCall hook) {
    valueCall_ = hook;
    evaluator_->SetValueCall(std::move(hook));
  }
  // Binds the names of the points to where their values live on their
  // first run (the fast engine).
  void BindNames() { bindNames_ = true; }

  // Stores the code text and hands the stream hook to the own variables
  // and the out-call hook to the evaluator; set the hooks first.
  void LoadText(std::string text);
  const std::string& GetText() const { return codeText_; }

  // Rebuilds the points from the code text. The status stack and the
  // variables declared before are kept.
  void Compile();
  // Skips a compile that could only rebuild the same points: the text, the
  // program's globals and routine names and the own variables are as after
  // the last compile, which left the status stack as it found it, declared
  // nothing new and showed no message.
  void CacheCompiles() { cacheCompiles_ = true; }
  // True when the last compile showed no message.
  bool CompiledQuietly() const { return compiledQuietly_; }
  // Where the last compile stopped short of the end of the text without a
  // message (the rest of the block is not run): where the word it could
  // not place begins, or npos when it read the text through; and that word.
  std::size_t CompileStoppedAt() const { return compileStoppedAt_; }
  const std::string& CompileStopWord() const { return compileStopWord_; }
  // True when the text of the last compile ended inside a BEGIN.
  bool CompileLeftBlockOpen() const { return compileLeftBlockOpen_; }
  // Where in the code text the word of the compiled point at a 0-based
  // index begins; npos for points the last compile did not make.
  std::size_t PointSource(std::size_t index) const {
    return index < pointSources_.size() ? pointSources_[index] : std::string::npos;
  }
  // True when a compile now would be skipped as CacheCompiles allows.
  bool CompileSkippable() const { return cacheCompiles_ && lastCompileReusable_ && SameAsLastCompile(); }
  // Takes the compiled points, header and own variables of another block
  // (arrays empty) to run them, with no result yet; the points are shared
  // until one block changes them.
  void ShareCompiled(const TScript& other);
  // The parameters of the routine header, read once per compile, with the
  // own variables of the value parameters; shared, since binding a name
  // parameter changes the points and what was read from them.
  const std::shared_ptr<const ParameterList>& Parameters() {
    if (prepared_ && prepared_->parameters) return prepared_->parameters;
    return ReadParameterList();
  }

  // Whether a call statement of that upper-cased name is one of the
  // language's own (INC, SHOWMESSAGE, LOADFROMFILE, ...), which never
  // reaches a routine or the host.
  static bool IsBuiltInStatement(std::string_view upperName);

  // Routine name, parameter list and block kind; returns the point count.
  int GetHeader(std::string& name, std::string& parameters, std::uint8_t& kind) const;
  // A copy of the point at a 0-based index; kind pointNone outside.
  ExecPoint GetPoint(int index) const;
  // Appends a copy; a point of kind pointNone is ignored.
  void AddPoint(const ExecPoint& point);
  // ReplaceName in both texts of every point.
  void SubstituteName(std::string_view name, std::string_view replacement);
  // The texts of the arguments bound to the name parameters of a copy (one
  // per parameter, null where a parameter is not bound) put in place of
  // their names, as SubstituteName for each parameter in turn puts them;
  // in the fast engine without changing the points when the texts allow it
  // (see NameTemplate).
  void BindNameParameters(const std::vector<const std::string*>& texts);
  void SetHeader(std::string name, std::string parameters, std::uint8_t kind);

  void Run();
  void ExecStatement(const std::string& text);
  // The own variables (with constants and literals), then the value hook.
  std::uint8_t GetValue(std::string_view name, std::string& value);
  // The value of `result` after a function's run.
  const std::string& ResultText() const { return result_.Text(); }
  const ScriptValue& Result() const { return result_; }
  // The result, left to the caller; the block keeps an empty one.
  ScriptValue TakeResult() { return std::move(result_); }

  // Lets go of the texts and elements of the own variables and of the
  // result, for a block kept to run again later.
  void ReleaseValues() {
    ownVars_.ReleaseValues();
    if (!result_.IsWhole() && !result_.IsTruth()) result_ = ScriptValue();
  }

  TVars& OwnVariables() { return ownVars_; }
  const TVars& OwnVariables() const { return ownVars_; }
  TVars& ValueParameters() { return valueParams_; }
  const TVars& ValueParameters() const { return valueParams_; }
  TVars& NameParameters() { return nameParams_; }
  const TVars& NameParameters() const { return nameParams_; }
  const PointList& Points() const { return *points_; }
  const std::string& RoutineName() const { return routineName_; }
  const std::string& ParameterText() const { return parameterList_; }
  std::uint8_t BlockKind() const { return blockKind_; }
  std::size_t StatusStackSize() const { return statusStack_.Size(); }

private:
  friend class TScriptCompiler;
  friend class StatementRunner;

  // Assigns to the own variables, else through the assignment hook.
  void Assign(const std::string& name, const std::string& value);
  // The same for a plain name bound to where it is assigned.
  void AssignTo(NameSlot& slot, const std::string& name, ScriptValue&& value);
  // The same for an element of an array bound to where it is assigned;
  // false when it must be assigned written out.
  bool AssignElement(NameSlot& slot, const ElementTarget& element, const ScriptValue& value);
  std::uint8_t ReadName(NameSlot& slot, const std::string& name, ScriptValue& value) override;
  void BindElement(NameSlot& slot, const std::string& base) override;
  // Whether a binding made earlier still holds.
  bool Holds(const NameSlot& slot) const;
  void BindRead(NameSlot& slot, const std::string& name);
  void BindTarget(NameSlot& slot, const std::string& name);
  // The template of the points for the shape of a call, made when first
  // needed.
  std::shared_ptr<const NameTemplate> TemplateFor(const std::string& shape);
  // The value of a point text with the bound texts put in.
  ScriptValue BoundValue(const BoundText& text);

  TVars ownVars_;
  TVars valueParams_;
  TVars nameParams_;
  std::unique_ptr<ExpressionEngine> evaluator_;
  std::shared_ptr<RunContext> context_;
  TStatusStack statusStack_;
  std::string parameterList_;
  std::string codeText_;
  std::string routineName_;
  std::uint8_t blockKind_ = blockRun;
  // The points' texts made ready for the evaluator, shared with the points,
  // and where the run goes on after each point. In the fast engine a run
  // steps over markers and jumps, which do nothing but lead on, counting
  // them as they would count. The step of the point a run lands on is paid
  // with the way there, in one payment.
  struct Landing {
    std::int64_t index = 0;
    std::int64_t steps = 0;  // markers and jumps passed on the way, and the point landed on
  };
  struct PreparedPoint {
    std::shared_ptr<const PreparedText> text1, text2;
    // The lengths of the texts that a run charges beyond the step
    // (workmeter.h), 0 for short ones.
    std::uint32_t long1 = 0, long2 = 0;
    bool exit = false;
    // An assignment to a plain name: the name and where it goes.
    bool plainTarget = false;
    std::string targetName;
    mutable NameSlot target;
    Landing next, onTrue, onFalse;
  };
  struct PreparedPoints {
    std::vector<PreparedPoint> points;
    Landing start;
    bool ready = false;
    int resultIndex = -1;  // the own variable `result`
    std::shared_ptr<const ParameterList> parameters;
    // The templates of the points for the shapes of calls met so far.
    std::vector<std::shared_ptr<const NameTemplate>> nameTemplates;
  };
  // Where a run that reaches each point (0-based; the last entry is the
  // end of the points) goes on to do something.
  std::vector<Landing> Landings() const;
  void SetPoints(std::shared_ptr<const PointList> points);
  // Takes other points and their preparation. A run in progress goes on
  // with the ones it started with, kept until the outermost run ends.
  void Adopt(std::shared_ptr<const PointList> points, std::shared_ptr<PreparedPoints> prepared);
  int running_ = 0;
  struct Retired {
    std::shared_ptr<const PointList> points;
    std::shared_ptr<PreparedPoints> prepared;
  };
  std::vector<Retired> retired_;
  const PreparedPoints& Prepared() { return prepared_ && prepared_->ready ? *prepared_ : Prepare(); }
  // The first Prepared and Parameters after a compile.
  const PreparedPoints& Prepare();
  const std::shared_ptr<const ParameterList>& ReadParameterList();

  std::shared_ptr<const PointList> points_ = NoPoints();
  std::shared_ptr<PreparedPoints> prepared_;  // made when first needed
  static const std::shared_ptr<const PointList>& NoPoints();
  ScriptValue result_;
  bool bindNames_ = false;
  // A copy whose name parameters are bound without changing its points:
  // the template it runs with and the bound texts, one per parameter.
  std::shared_ptr<const NameTemplate> boundNames_;
  std::vector<std::string> boundTexts_;

  // What the last compile depended on: the text, and the versions of the
  // globals, the routine names and the own variables.
  struct CompileState {
    std::string text;
    std::uint64_t globals = 0, routines = 0, own = 0;
  };
  std::uint64_t GlobalsVersion() const;
  void RecordCompileState();
  // Compared in place, without copying the text.
  bool SameAsLastCompile() const;
  PointList& WritablePoints();
  bool cacheCompiles_ = false;
  bool lastCompileReusable_ = false;
  bool compiledQuietly_ = true;
  std::size_t compileStoppedAt_ = std::string::npos;
  std::string compileStopWord_;
  bool compileLeftBlockOpen_ = false;
  std::vector<std::size_t> pointSources_;
  CompileState lastCompile_;

  TGetValue getValue_;
  TSetValue setValue_;
  T_isVar isVar_;
  T_isFunction isFunction_;
  TOutFunctionCall outCall_;
  TLoadStream loadStream_;
  TValueCall valueCall_;
};

// The point list as text, one point a line: number, kind, targets, texts.
std::string DumpPoints(const PointList& points);
