/*
 * Wraps one script program and the registry of routines defined for it. SetHooks and Reset both
 * end in Wire, so the current program carries the owner's current hooks. Call texts become program
 * text through the registry. Run, RunCall and GetVar drop script failures, and a page block's run
 * puts ECHO's text in the block's place.
 */
#include "viewer/scripting/scripthost.h"

#include <string_view>
#include <utility>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "platform/eventguard.h"
#include "script/declarations.h"
#include "script/values/scripttext.h"

ScriptHost::ScriptHost() : ScriptHost(CallRules{}) {}

ScriptHost::ScriptHost(CallRules Rules) : rules_(Rules), program_(std::make_unique<TProgramBody>()) {}

void ScriptHost::SetHooks(Hooks Value) {
  hooks_ = std::move(Value);
  // A program keeps the hooks it was wired with, so it must be rewired here.
  Wire();
}

void ScriptHost::DropHooks() { SetHooks({}); }

void ScriptHost::Reset() {
  routines_.Clear();
  program_ = std::make_unique<TProgramBody>();
  Wire();
}

void ScriptHost::Wire() {
  program_->SetOutFunctionCall(hooks_.OutFunctionCall);
  program_->SetGetValue(hooks_.GetValue);
  program_->SetSetValue(hooks_.SetValue);
  program_->SetLoadStream(hooks_.LoadStream);
  program_->SetWritesShelf(hooks_.WritesShelf);
}

void ScriptHost::Echo(std::string_view Text) {
  // A piece is dropped whole: with EchoText 10 bytes short of the limit, a 12-byte piece adds
  // nothing.
  if (EchoText.size() + Text.size() > limits::kTextLength) return;
  // Growing the lease first leaves EchoText unchanged when the budget refuses.
  echoHeld_.Resize(HeldBytes(EchoText) + static_cast<std::int64_t>(Text.size()) + 1);
  EchoText += Text;
}

bool ScriptHost::AddRoutine(std::string& Block) {
  // Only a first registration reaches the program, so a block that each layout pass brings again
  // is extracted once.
  if (!routines_.AddRoutine(Block)) return false;
  program_->ExtractRoutines(Block);
  return true;
}

std::optional<std::string> ScriptHost::CallProgram(const std::string& Call) const {
  const std::string name = CallName(Call);
  if (!routines_.HasRoutine(name)) return std::nullopt;
  if (!HasArgumentList(Call)) return PlainCallProgram(Call);
  std::optional<std::string> program = BuildCallProgram(Call, routines_.GetRoutineParams(name), rules_.Texts);
  // A result equal to the bare name's plain program means the arguments built nothing; under this
  // rule nothing runs.
  if (rules_.ArgumentsNeedParameters && program == PlainCallProgram(name)) return std::nullopt;
  return program;
}

bool ScriptHost::Run(const std::string& Text) {
  return RunDroppingErrors([&] {
    program_->Compile();
    program_->RunText(Text);
  });
}

bool ScriptHost::RunCall(const std::string& Call) {
  std::optional<std::string> program;
  if (!RunDroppingErrors([&] { program = CallProgram(Call); }) || !program) return false;
  return Run(*program);
}

std::string ScriptHost::CallRoutineIfDefined(const std::string& Routine, const std::string& Args) {
  if (!Defines(Routine)) return {};
  program_->Compile();
  return program_->CallRoutine(Routine, Args);
}

std::string ScriptHost::GetVar(const std::string& Name) {
  std::string value;
  RunDroppingErrors([&] {
    std::uint8_t kind = kindUnknown;
    value = program_->GetVar(Name, kind);
  });
  return value;
}

ScriptHost::PageBlockKind ScriptHost::TakePageBlock(const std::string& Block) {
  std::string routine = Block;
  if (AddRoutine(routine)) return PageBlockKind::Routine;
  // A routine block whose name is registered already, or that has none.
  const std::string upper = gbk::upper(Block);
  // Routine words are tested first, so a function block that also holds BEGIN and END; never runs
  // here.
  if (gbk::contains(upper, "FUNCTION ") || gbk::contains(upper, "PROCEDURE ")) return PageBlockKind::Routine;
  if (gbk::contains(upper, "BEGIN ") && gbk::contains(upper, "END;")) return PageBlockKind::Run;
  try {
    DeclareVariables(*program_, Block);
  } catch (const std::exception&) {
  }
  return PageBlockKind::Declarations;
}

void ScriptHost::PageBlock(std::string& Block) {
  try {
    // Block is emptied first, so only a run block that finishes gets text back.
    const std::string code = std::exchange(Block, std::string());
    if (TakePageBlock(code) != PageBlockKind::Run) return;
    EchoText.clear();
    echoHeld_.Resize(0);
    const TWeakRef<ScriptHost> alive(this);
    Run(code);
    // EchoText is taken even when Run failed, since Run drops failures; a freed host leaves Block
    // empty.
    if (alive) Block = EchoText;
  } catch (const std::exception&) {
    Block.clear();
  }
}
