#pragma once
// A script checked as the reader takes it, for the author's tools: a
// script file, the script blocks of a page, or a self-drawn control's
// unit, loaded into the reader's own script host and run in a sandbox.
// Files go only into a scratch install folder that is removed at the end,
// no verb of the host is done (a call of one is answered, or handed to the
// tool), no message box is shown (its text is handed to the tool), the
// network answers offline, and every run keeps to the reader's step
// budget.
//
// What the language passes over in silence is a problem with its file
// line: a word the compiler could not place, an IF or loop left without a
// jump target, a BEGIN without its END, a call of a name that no routine
// and no verb of the host answers, a routine called with more or fewer
// arguments than it takes, a statement argument that is read as a
// variable's name but is none, a name that nothing declares, a script
// error (an endless loop that the step budget stops among them). Where the
// book's members can be read, a sound that a call plays by a name written
// in it (PLAYSOUND, PLAYSOUNDTHENRUN, as a statement or inside an
// expression) and that would not play: not where the view reads it (the
// book, else the install folder), of no kind by its name, or not readable
// as its kind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ScriptHost;
class ScriptFile;
class TProgramBody;
class TScript;
class TSelfControlItem;

// A mistake or a warning at a line of a file.
struct LineProblem {
  int Line = 0;      // the file line; 0 when not known
  std::string Text;  // GBK
  bool Warning = false;
};

// What a text is checked as: a script file (its routines cut out, the rest
// one run block), a page's script blocks, or a control's unit.
enum class ScriptKind { Script, Page, Unit };

// What a tool adds to the sandbox; each hook may be left unset.
struct ScriptConsole {
  // A call of a verb that the host has; what the call yields (unset: empty).
  std::function<std::string(const std::string& Name, const std::string& Args)> Verb;
  // An assignment to a name that the script does not declare.
  std::function<void(const std::string& Name, const std::string& Value)> Assigned;
  // The text of a message box the script shows.
  std::function<void(const std::string& Text)> Message;
  // A member of the book that a script reads (LOADFROMFILE); false when
  // there is none.
  std::function<bool(const std::string& Name, std::string& Bytes)> ReadMember;
  // A sound that a script plays by its name, read as the view reads it: a
  // member of the book, else a file of the install folder; false when there
  // is none. Unset: ReadMember reads it.
  std::function<bool(const std::string& Name, std::string& Bytes)> ReadSound;
  // The version of the book package the members come from (0: a folder),
  // by which its sounds are stored.
  int BookVersion = 0;
};

// Why the sound of that name plays nothing when the page view plays it
// (read from the book, by its kind, as the WAV channel or the Ogg Vorbis
// player opens it), as "which ..."; empty when it plays.
std::string SoundFault(const ScriptConsole& Console, const std::string& Sound);

class ScriptCheck {
public:
  // `Text` as the reader reads it (a page's lines joined, a unit's lines
  // joined, a script file as it stands), and where each of its lines
  // begins in it with the line's number in the file, in order.
  ScriptCheck(ScriptKind Kind, std::string Text, std::vector<std::pair<std::size_t, int>> LineStarts,
              ScriptConsole Console = {});
  ~ScriptCheck();
  ScriptCheck(const ScriptCheck&) = delete;
  ScriptCheck& operator=(const ScriptCheck&) = delete;

  // A unit's file as its control reads it: the lines that are not blank
  // joined with one blank, and where each begins.
  static std::pair<std::string, std::vector<std::pair<std::size_t, int>>> UnitText(const std::string& File);
  // Whether a file is a unit: it begins with the word UNIT.
  static bool IsUnit(const std::string& File);
  // A unit's file loaded and started as a control of that size and
  // parameter text loads and starts it, on the steps of the work that is
  // open (a page's load), and its routines checked: the check, whose
  // control holds the unit among those the controls alive hold for as long
  // as the check lives.
  static std::unique_ptr<ScriptCheck> StartUnit(const std::string& File, int Width, int Height,
                                                const std::string& ParamStr, ScriptConsole Console);
  // What StartUnit's check found.
  static std::vector<LineProblem> CheckUnit(const std::string& File, int Width, int Height, const std::string& ParamStr,
                                            ScriptConsole Console);

  // A page's script block, met where the page's layout meets it and
  // answered in place as the reader answers it: a routine block registers,
  // a declaration block declares the page's globals, a run block runs at
  // once and leaves what its ECHO printed.
  void PageBlock(std::string& Block);
  // Loads the unit, of `FileBytes` bytes as stored, as a control of that
  // size and parameter text loads it, then calls its init; false, with the
  // problem first told, when the units that the controls alive hold leave
  // no room for it and the control loads nothing.
  bool LoadUnit(int Width, int Height, const std::string& ParamStr, std::size_t FileBytes);
  // Whether LoadUnit loaded the unit.
  bool UnitLoaded() const { return unitLoaded_; }
  // Cuts the script file's routines out; the rest runs when `Run`.
  void LoadScript(bool Run);
  // Checks every routine and run block loaded so far, and tells what the
  // runs met (undeclared names, calls that nothing answers).
  void CheckBlocks();
  // Calls a routine of the loaded script: what it yields, or nothing when
  // the call failed (a problem then says why).
  std::optional<std::string> Call(const std::string& Name, const std::string& Args);

  TProgramBody& Program();
  const ScriptHost& Host() const;
  // The compiled points of every routine and run block, for a tool that
  // shows them: (title, points as text).
  std::vector<std::pair<std::string, std::string>> DumpedBlocks();
  // The parameters of the program's routine of that name; nothing when
  // there is no such routine.
  std::optional<std::size_t> ParameterCount(const std::string& Routine);

  const std::vector<LineProblem>& Problems() const { return problems_; }
  bool HasErrors() const;

private:
  struct Block;
  class Sandbox;

  bool IsVerb(const std::string& Name) const;
  std::string OutCall(const std::string& Name, const std::string& Args);
  void LookUp(const std::string& Name, std::string& Value, std::uint8_t& Kind);
  std::string NoVerb(const std::string& Name) const;
  void TellRunFindings();
  // Runs work of the script in the sandbox; a failure becomes a problem
  // placed in the run block `runText` (null: in a routine, or the script
  // file's run block).
  bool Guarded(const std::function<void()>& Work, const std::string* RunText);
  void Report(int Line, std::string Text, bool Warning = false);
  // The line where `Name` first stands as a word in the text; 0 when not
  // found.
  int LineOfName(const std::string& Name) const;
  ScriptFile File() const;
  std::vector<Block> Blocks();
  void CheckBlock(const Block& block, const ScriptFile& file);
  void CheckCalls(const Block& block, const ScriptFile& file);
  void CheckVerbs(const Block& block, const ScriptFile& file);
  void CheckArguments(const Block& block, const ScriptFile& file);
  void CheckSounds(const Block& block, const ScriptFile& file);

  ScriptKind kind_;
  std::string text_;
  std::vector<std::pair<std::size_t, int>> lineStarts_;
  ScriptConsole console_;
  std::unique_ptr<Sandbox> sandbox_;
  std::unique_ptr<ScriptHost> host_;
  std::unique_ptr<TSelfControlItem> control_;
  // What is left of a script file once its routines are cut out.
  std::string scriptRunText_;
  bool scriptRuns_ = false;
  bool unitLoaded_ = false;
  // Where the last routine block of a page was found in the text.
  std::size_t blockCursor_ = 0;
  // A page's run blocks, in the order they ran.
  std::vector<std::string> pageRunTexts_;
  std::vector<std::unique_ptr<TScript>> compiledRunBlocks_;
  // What the runs met: names nothing declares, calls nothing answers; told
  // once the checks of the blocks have told what they find.
  std::vector<std::string> undeclared_, unanswered_;
  // Calls told of already, and statement arguments told of as no names.
  std::set<std::string> toldVerbs_, arguments_;
  std::vector<LineProblem> problems_;
};
