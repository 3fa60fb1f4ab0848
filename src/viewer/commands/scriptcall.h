#pragma once
// The script commands of the page view: a script's call of a name that it
// does not define reaches DispatchScriptCall, which finds the word in the
// tables of the command families (one file each), then among the verbs the
// page shares with the other script hosts (viewer/scripting/hostverbs.h), and runs
// its handler.
//
// A name with a point is an object name, the point and a method word; a
// name without one is a command word. A handler reads the argument text as
// the interpreter built it (each evaluated argument followed by a comma,
// texts in double quotes) and writes the call's result; an error it raises
// ends the running script call, which the view's script runners drop.
// DispatchScriptCall is declared with the roles (commandroles.h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/wordtable.h"
#include "viewer/commandroles.h"
#include "viewer/scripting/hostverbs.h"

// Where a nested document, serving a word through the page's handler, does
// otherwise than the page; each rule is named in the entry of its word.
enum class DocumentRule : std::uint8_t {
  AsOnPage,
  // The word acts on what only the page has: in a document it does
  // nothing.
  DoesNothing,
  // The text is read with quote entities decoded only.
  DecodesQuotesOnly,
  // A text without "%" is the caption, not the prompt, and the value comes
  // back between quotes as it was typed.
  CaptionFirstValueAsTyped,
  // The variable's name is all the text after the object's.
  VariableIsTheRest,
  // The trimmed text names the object, and only a page object answers.
  TrimmedNamePageObjectOnly,
  // The argument is trimmed.
  Trimmed,
  // The text is trimmed, its parenthesis entities kept.
  TrimmedNotDecoded,
  // The text is trimmed and read with quote entities decoded only.
  TrimmedQuotesOnly,
  // The arguments are read as they stand, the variable's name untrimmed.
  Untrimmed,
  // Of the scene's nodes only a self-drawn control's answers.
  ControlNodesOnly,
  // The trimmed name is a member of the book; a member that cannot be read
  // leaves the board as it was.
  ReadableMemberOnly,
};

// Where a self-drawn control, serving a word through the page's handler,
// does otherwise than the page; each rule is named in the entry of its word.
enum class ControlRule : std::uint8_t {
  AsOnPage,
  // The line index is read trimmed, and read even where the list's name is
  // empty.
  IndexTrimmed,
  // Before the control has its string lists the word answers nothing.
  NothingWithoutLists,
  // Before the control has its string lists the word answers nothing; the
  // line index is read trimmed, and read even where the list's name is
  // empty.
  NothingWithoutListsIndexTrimmed,
  // The text is the control's own text box's, whatever the call names,
  // quoted with only its double quotes encoded.
  OwnTextBox,
  // A text without a second blank makes no timer and ends nothing; the
  // interval is read trimmed.
  TimerNeedsCommand,
};

// The hosts that serve a word through its handler (VerbHosts bits), and
// the document's and the control's rules for it.
struct CommandHosts {
  std::uint8_t Hosts = kPageVerb;
  DocumentRule InDocument = DocumentRule::AsOnPage;
  ControlRule InControl = ControlRule::AsOnPage;
};

// A handler reaches the view through the roles, each family through its
// own.
struct ScriptCall {
  ScriptCall(CommandRoles& View, const std::string& Arguments)
      : Page(View),
        Book(View),
        Script(View),
        Window(View),
        Objects(View),
        Sounds(View),
        Lists(View),
        Server(View),
        Shelf(View),
        Args(Arguments) {}

  PageRole& Page;
  BookRole& Book;
  ScriptRole& Script;
  WindowRole& Window;
  ObjectRole& Objects;
  SoundRole& Sounds;
  ListRole& Lists;
  ServerRole& Server;
  ShelfRole& Shelf;
  // The object name of a method call; empty for a command.
  std::string Object;
  // The method word, upper-cased; empty for a command.
  std::string Method;
  std::string Args;
  // The host that runs the call and the word's rules for a document and a
  // control.
  VerbHosts Host = kPageVerb;
  DocumentRule InDocument = DocumentRule::AsOnPage;
  ControlRule InControl = ControlRule::AsOnPage;
  // What the call yields to the script; empty unless the command answers.
  std::string Result;

  // Whether the call runs in a nested document under the rule.
  bool InDocumentUnder(DocumentRule Rule) const { return Host == kDocumentVerb && InDocument == Rule; }
  // Whether the call runs in a self-drawn control under the rule.
  bool InControlUnder(ControlRule Rule) const { return Host == kControlVerb && InControl == Rule; }
};

using CommandHandler = void (*)(ScriptCall& Call);

// Most words match the name as it arrives or upper-cased; a word whose
// entry says WordRule::Exact only the name exactly as it arrives.
using CommandWord = WordEntry<CommandHandler, CommandHosts>;

// Whether the page answers a call of that name, as it arrives, with a
// command, a method word or a shared verb (the page's own routines aside):
// a call of any other name does nothing.
bool IsPageCommandName(const std::string& Name);

// Runs the word of the call name that the host serves through the page's
// handler, as DispatchScriptCall runs it (a name with a point is a method):
// what it yields; nothing when the host serves no such word.
std::optional<std::string> RunServedWord(CommandRoles& Host, VerbHosts Kind, const std::string& Name,
                                         const std::string& Args);
// Whether the host serves the word of the call name through the page's
// handler.
bool ServesWord(VerbHosts Kind, const std::string& Name);

// The method words of the families; a word that two families serve (each
// for its kinds of object) runs both handlers, in this order.
std::span<const CommandWord> BoardMethods();
std::span<const CommandWord> ObjectMethods();
std::span<const CommandWord> GridMethods();
std::span<const CommandWord> PostMethods();

// The command words of the families.
std::span<const CommandWord> BoardQueries();
std::span<const CommandWord> ObjectQueries();
std::span<const CommandWord> ListCommands();
std::span<const CommandWord> TimerCommands();
std::span<const CommandWord> PageCommands();
std::span<const CommandWord> ApplicationCommands();
std::span<const CommandWord> SoundCommands();
std::span<const CommandWord> HostCommands();
std::span<const CommandWord> ServerCommands();
std::span<const CommandWord> PostCommands();
std::span<const CommandWord> ShelfCommands();
