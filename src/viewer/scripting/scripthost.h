#pragma once
// The script host that the page view, a nested document and a self-drawn
// control each own: the program their scripts run in, the registry of the
// routines their pages or units define, the guarded run of a call text, the
// text that ECHO collects, and the check behind every script event (a
// routine of a fixed name runs only when the script defines it).
//
// The owner sets the program's hooks once (SetHooks); a fresh program
// (Reset) gets the same hooks. A program freed while one of its scripts
// runs stays alive until that run returns (programbody.h), so Reset may be
// called from inside a hook.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/weakref.h"
#include "script/programbody.h"
#include "script/scriptmanager.h"
#include "script/values/scripthooks.h"
#include "script/values/textbudget.h"
#include "viewer/requests/callprogram.h"

class ScriptHost : public TWeakTarget {
public:
  // How a call text with an argument list becomes a program: its text
  // arguments as they stand or escaped, and whether a routine without
  // parameters, called with arguments, runs plainly or not at all.
  struct CallRules {
    TextArguments Texts = TextArguments::Raw;
    bool ArgumentsNeedParameters = false;
  };
  struct Hooks {
    TOutFunctionCall OutFunctionCall;
    TGetValue GetValue;
    TSetValue SetValue;
    TLoadStream LoadStream;
    // Whether the program may write the reader's shelf file now.
    std::function<bool()> WritesShelf;
  };

  ScriptHost();
  explicit ScriptHost(CallRules Rules);
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  void SetHooks(Hooks Value);
  // Drops the hooks: a script still running reaches its owner no more.
  void DropHooks();
  // Empties the registry and makes a fresh program with the same hooks.
  void Reset();

  TProgramBody& Program() { return *program_; }
  TScriptManager& Routines() { return routines_; }
  const TScriptManager& Routines() const { return routines_; }
  bool Defines(const std::string& Routine) const { return routines_.HasRoutine(Routine); }
  // A routine block: registered and given to the program the first time;
  // false when the text is no routine or is registered already.
  bool AddRoutine(std::string& Block);

  // The program that runs a call text ("name" or "name(arguments)"); none
  // when the registry has no such routine or the call builds nothing.
  std::optional<std::string> CallProgram(const std::string& Call) const;
  // Compiles the program and runs a program text; a failure is dropped.
  // False when it failed.
  bool Run(const std::string& Text);
  // Runs a call text when the registry has its routine; false when nothing
  // ran or it failed.
  bool RunCall(const std::string& Call);
  // A call that the host answers with no verb of its own runs as the
  // routine of that name, with the program compiled first: what the routine
  // yields; empty when the registry has no such routine. A failure reaches
  // the caller.
  std::string CallRoutineIfDefined(const std::string& Routine, const std::string& Args);
  // A variable's value; empty when reading it failed.
  std::string GetVar(const std::string& Name);

  // A script block of a page's mark-up, answered in place by what the page
  // shows for it. A routine block registers (the first time; every layout
  // pass brings it again) and a block holding "BEGIN " and "END;" runs at
  // once: what ECHO printed takes its place, also when the block failed
  // partway, so that a page keeps what it already wrote. Any other block
  // declares variables. Only a run block leaves text in its place. The run
  // may free the host that owns this; the block is then left empty.
  void PageBlock(std::string& Block);
  // What a page's script block is to the host. TakePageBlock registers a
  // routine block (a routine block of a name registered already, or of no
  // name, is dropped) and declares the variables of a declaration block;
  // a run block it leaves to the caller. A declaration that fails is
  // dropped.
  enum class PageBlockKind { Routine, Run, Declarations };
  PageBlockKind TakePageBlock(const std::string& Block);

  // What ECHO printed while a script block ran.
  std::string EchoText;
  // Adds to EchoText. Text that would make it longer than the longest text
  // a script may make is dropped: a loop printing a long text would
  // otherwise fill memory. EchoText comes out of the scripts' text budget:
  // text past it is a script error, and what was printed stays.
  void Echo(std::string_view Text);

private:
  void Wire();

  CallRules rules_;
  Hooks hooks_;
  TScriptManager routines_;
  std::unique_ptr<TProgramBody> program_;
  TextLease echoHeld_;
};
