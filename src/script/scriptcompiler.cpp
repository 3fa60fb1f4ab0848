/*
 * Compiles a script's code text in one pass into a list of execution points that the script holds,
 * plus the variables and parameters its header declares. TScript::Compile runs a TScriptCompiler
 * and records how it ended. The compiler reads the first word to choose a VAR section, a PROCEDURE
 * or FUNCTION header, or a BEGIN. Body then turns statements, assignments and keywords into
 * points. Jump targets that are not yet known go through the script's status stack: each open IF,
 * ELSE, WHILE, REPEAT or BEGIN pushes a code and a point number, and Keyword, After and Resolve
 * pop them to fill target1 and target2 once the destination point exists. A scanner error throws
 * CompileStop, which Compile catches.
 */
#include "script/scriptcompiler.h"

#include <cctype>

#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "script/script.h"
#include "script/values/scripttext.h"
#include "script/wordsearch.h"

namespace {

// Ends a compilation at a scanner error; the points so far stay.
struct CompileStop {};

// Pairs an upper-case type word with a kind code; the match is exact, so callers upper-case the
// word first.
struct TypeWord {
  std::string_view word;
  int code;
};
constexpr TypeWord kScalarTypes[] = {
    {"BOOLEAN", kindBoolean}, {"STRING", kindString}, {"INTEGER", kindInteger}, {"REAL", kindReal}};
// ARRAY ... OF accepts only these three element types; any other element type, BOOLEAN included,
// yields the -1 fallback the callers pass.
constexpr TypeWord kElementTypes[] = {
    {"INTEGER", kindIntegerArray}, {"REAL", kindRealArray}, {"STRING", kindStringArray}};

// A linear search that returns the first matching code, or fallback when no entry matches.
int CodeOf(std::string_view word, const auto& table, int fallback) {
  for (const TypeWord& t : table)
    if (t.word == word) return t.code;
  return fallback;
}

// "[" + the text between the brackets + "]" of an "ARRAY[...]" type word.
std::string SizeText(const std::string& upperType) {
  // Adding 5 lands on the '[' itself, so the bracket is kept: for "ARRAY[1..10]" open is 5, close
  // is 11, and the result is "[1..10]". Without a ']', it runs to the end of the text.
  std::size_t open = upperType.find("ARRAY[") + 5;
  std::size_t close = gbk::find(upperType, ']', open);
  return upperType.substr(open, close == script::npos ? script::npos : close - open + 1);
}

// Whether the text ends with the word "END." in any case.
bool EndsWithProgramEnd(std::string_view text) {
  constexpr std::string_view kEnd = "END.";
  text = TrimView(text);
  // The text must end in "END." in any case, for example "x end." or "END.".
  if (text.size() < kEnd.size() || !gbk::equalsNoCase(text.substr(text.size() - kEnd.size()), kEnd)) return false;
  if (text.size() == kEnd.size()) return true;
  const char before = text[text.size() - kEnd.size() - 1];
  // "xEND." fails here because the preceding character would continue an identifier.
  return !(std::isalnum(static_cast<unsigned char>(before)) || before == '_');
}

}  // namespace

// The scanner reads the script's own code text, and every stop position refers to that text.
TScriptCompiler::TScriptCompiler(TScript& script) : script_(script), scanner_(script.codeText_) {}

void TScript::Compile() {
  // When CompileSkippable holds, the earlier points and compile state are left as they are.
  if (CompileSkippable()) return;
  lastCompileReusable_ = false;
  compiledQuietly_ = true;
  // These snapshots let the code tell afterwards whether compiling declared own variables or left
  // the status stack changed.
  const std::uint64_t ownBefore = ownVars_.Version();
  const TStatusStack stackBefore = statusStack_;
  TScriptCompiler compiler(*this);
  compiler.Compile();
  // A compile counts as quiet only when the compiler showed no message box.
  compiledQuietly_ = !compiler.ShowedError();
  compileStoppedAt_ = compiler.StoppedAt();
  compileStopWord_ = compiler.StopWord();
  compileLeftBlockOpen_ = compiler.LeftBlockOpen();
  // Without compile caching, lastCompileReusable_ stays false and no compile state is recorded.
  if (!cacheCompiles_) return;
  // The result can be reused only when the compile was quiet, declared nothing new in ownVars_,
  // and left the status stack as it found it.
  lastCompileReusable_ = compiledQuietly_ && ownVars_.Version() == ownBefore && statusStack_ == stackBefore;
  RecordCompileState();
}

void TScriptCompiler::StopAt(const std::string& word, std::size_t at) {
  stoppedAt_ = at;
  stopWord_ = word;
}

std::string TScriptCompiler::Word() {
  std::string word = scanner_.GetWord();
  // On a scanner error, the stop word is the single character at the scanner's position, and
  // CompileStop unwinds to Compile.
  if (scanner_.Failed()) {
    if (scanner_.NumberLetterError()) ReportNumberLetterError();
    StopAt(script_.codeText_.substr(scanner_.Position(), 1), scanner_.Position());
    throw CompileStop{};
  }
  // This is set for a BEGIN read anywhere, in the header or the body, and it feeds LeftBlockOpen.
  if (word.size() == 5 && gbk::equalsNoCase(word, "BEGIN")) sawBegin_ = true;
  return word;
}

void TScriptCompiler::ReportNumberLetterError() {
  // At most one report is shown per compiler: first the text from the error position on, then the
  // whole code text.
  if (errorShown_) return;
  errorShown_ = true;
  ::Current<DialogService>().MessageBox(script_.codeText_.substr(scanner_.Position()), "", MB_OK);
  ::Current<DialogService>().MessageBox(script_.codeText_, "", MB_OK);
}

void TScriptCompiler::Compile() {
  // A fresh list is installed in the script before reading, so a stop part-way still leaves the
  // points made so far.
  points_ = std::make_shared<PointList>();
  script_.SetPoints(points_);
  script_.pointSources_.clear();
  try {
    std::string first = gbk::upper(Word());
    Next next = Next::Stop;
    if (first == "VAR") {
      next = VarSection();
    } else if (first == "PROCEDURE" || first == "FUNCTION") {
      next = RoutineHeader(first == "FUNCTION");
    } else if (first == "BEGIN") {
      depth_ = 1;
      next = Next::Body;
    } else if (!first.empty()) {
      StopAt(first);
    }
    // Body runs only when the header ended on BEGIN, and it starts with depth_ at 1.
    if (next == Next::Body) Body();
  } catch (const CompileStop&) {
  }
}

TScriptCompiler::Next TScriptCompiler::RoutineHeader(bool isFunction) {
  // Skips empty words, and returns an empty word only when the text's end is reached.
  auto nextNonEmpty = [this] {
    for (;;) {
      std::string w = Word();
      if (!w.empty() || scanner_.AtLastCharacter()) return w;
    }
  };
  for (;;) {
    std::string word = Word();
    if (word.empty()) return Next::Stop;
    std::string name = word;
    // The parameters come inside the name word itself, as in "Add(a,b:INTEGER)". They run from the
    // first '(' outside quotes up to the ')' outside quotes.
    std::size_t open = script::FindOutsideQuotes(word, '(');
    if (open != script::npos) {
      name = word.substr(0, open);
      std::string rest = word.substr(open + 1);
      ParseParameters(CutOutsideQuotes(rest, ')'));
    }
    // The name keeps its case as written, and a later pass through the loop overwrites it.
    script_.routineName_ = name;
    script_.blockKind_ = blockProcedure;
    if (isFunction) {
      static constexpr TypeWord kResults[] = {{"BOOLEAN", blockFunctionBoolean},
                                              {"INTEGER", blockFunctionInteger},
                                              {"REAL", blockFunctionReal},
                                              {"STRING", blockFunctionString}};
      std::string type = gbk::upper(nextNonEmpty());
      int kind = CodeOf(type, kResults, -1);
      // A function whose result type is not one of the four words ends the compile without a body.
      if (kind < 0) return Next::Stop;
      script_.blockKind_ = static_cast<std::uint8_t>(kind);
      // kResults and kScalarTypes list the same four words, so "result" gets the scalar kind that
      // matches the function's result type.
      script_.ownVars_.Declare("result", CodeOf(type, kScalarTypes, kindBoolean));
    }
    std::string next = gbk::upper(nextNonEmpty());
    if (next == "VAR") return VarSection();
    if (next == "BEGIN") {
      depth_ = 1;
      return Next::Body;
    }
    // Anything else: the header is read again from here.
  }
}

TScriptCompiler::Next TScriptCompiler::VarSection() {
  // The kind carries over between groups: a type word not in kScalarTypes reuses the previous
  // group's kind, and the first group defaults to BOOLEAN.
  int code = kindBoolean;
  for (;;) {
    std::string names;
    for (;;) {
      std::string word = Word();
      // BEGIN, or the end of the text, ends the section and starts the body at depth 1.
      if (gbk::upper(word) == "BEGIN" || (word.empty() && scanner_.AtLastCharacter())) {
        depth_ = 1;
        return Next::Body;
      }
      // Names collect as "a,b," until the scanner stands on a colon.
      if (!word.empty()) names += word + ",";
      if (scanner_.State() == ScanState::Colon) break;
    }
    std::string type = gbk::upper(Word());
    std::string sizeText;
    if (type.find("ARRAY[") != std::string::npos) {
      sizeText = SizeText(type);
      std::string of = gbk::upper(Word());
      int element = of == "OF" ? CodeOf(gbk::upper(Word()), kElementTypes, -1) : -1;
      // A missing OF, or an element type outside kElementTypes, ends the section and goes on to
      // the body.
      if (element < 0) {
        depth_ = 1;
        return Next::Body;
      }
      code = element;
    } else {
      code = CodeOf(type, kScalarTypes, code);
    }
    for (QuoteCutter cut(names, ','); !cut.Done();) {
      std::string name = Trim(cut.Next());
      // Each name is declared with its bounds attached. For "a, b: ARRAY[1..3] OF REAL", the
      // declared names are "a[1..3]" and "b[1..3]" of kindRealArray; the empty piece after the
      // last comma is skipped.
      if (!name.empty()) script_.ownVars_.Declare(name + sizeText, code);
    }
  }
}

void TScriptCompiler::ParseParameters(const std::string& text) {
  script_.parameterList_.clear();
  // The appended ';' makes the last group cut like the others.
  std::string groups = text + ";";
  int code = kindBoolean;
  for (QuoteCutter groupCut(groups, ';'); !groupCut.Done();) {
    std::string group = groupCut.Next();
    // A nonzero result from FindWholeWord makes the group by name. Its first blank-separated word
    // is then dropped, so "var x: INTEGER" becomes "x: INTEGER".
    bool byName = FindWholeWord(group, "var") != 0;
    if (byName) {
      group = Trim(group);
      std::size_t blank = group.find(' ');
      group = blank == std::string::npos ? std::string() : group.substr(blank + 1);
    }
    // The names before the colon are taken out, and what is left of group is read as the type.
    std::string names = CutOutsideQuotes(group, ':');
    std::string type = gbk::upper(Trim(group));
    std::string sizeText;
    if (type.find("ARRAY[") != std::string::npos) {
      sizeText = SizeText(type);
      std::string after =
          Trim(std::string_view(type).substr(type.find(']') == std::string::npos ? type.size() : type.find(']') + 1));
      // An array parameter needs "OF " right after the ']'; otherwise this group and all later
      // groups are dropped.
      if (after.rfind("OF ", 0) != 0) return;
      int element = CodeOf(Trim(std::string_view(after).substr(3)), kElementTypes, -1);
      if (element < 0) return;
      code = element;
    } else {
      // As in VarSection, an unknown type reuses the previous group's kind.
      code = CodeOf(type, kScalarTypes, code);
    }
    for (QuoteCutter cut(names, ','); !cut.Done();) {
      std::string name = Trim(cut.Next());
      if (name.empty()) continue;
      std::string full = name + sizeText;
      script_.ownVars_.Declare(full, code);
      (byName ? script_.nameParams_ : script_.valueParams_).Declare(full, code);
      // The list records each parameter in order with its passing mode, for example "G;x;L;y;" for
      // "var x: INTEGER; y: REAL".
      script_.parameterList_ += (byName ? "G;" : "L;") + full + ";";
    }
  }
}

// The number of points, which is also the 1-based number of the last point emitted; targets use
// these numbers.
int TScriptCompiler::Current() const { return static_cast<int>(points_->size()); }

int TScriptCompiler::Emit(std::uint8_t kind, std::string text1, std::string text2) {
  // Targets start at 0, and pointSources_ gets the source position of the current word, so it
  // stays parallel to the point list.
  points_->push_back(ExecPoint{kind, 0, 0, std::move(text1), std::move(text2)});
  script_.pointSources_.push_back(wordStart_);
  return Current();
}

void TScriptCompiler::SetTarget1(std::int32_t point, std::int32_t target) {
  // Point numbers outside 1..Current() are ignored.
  if (point >= 1 && point <= Current()) (*points_)[static_cast<std::size_t>(point - 1)].target1 = target;
}

void TScriptCompiler::SetTarget2(std::int32_t point, std::int32_t target) {
  if (point >= 1 && point <= Current()) (*points_)[static_cast<std::size_t>(point - 1)].target2 = target;
}

std::int32_t TScriptCompiler::Pop() {
  // The popped code stays in poppedCode_, so callers can push the same entry back after changing
  // its point.
  script_.statusStack_.Pop(poppedCode_, poppedNumber_);
  return poppedNumber_;
}

bool TScriptCompiler::IsStatement(const std::string& word) {
  // Any word containing '(' counts as a call, as do the four built-in words, and then any name the
  // script's isFunction_ callback accepts.
  if (word.find('(') != std::string::npos) return true;
  std::string upper = gbk::upper(word);
  if (upper == "EXIT" || upper == "CLOSE" || upper == "GOHOME" || upper == "INVALIDATE") return true;
  return script_.isFunction_ && script_.isFunction_(word);
}

bool TScriptCompiler::IsAssignTarget(const std::string& word) {
  // An '@' prefix, an own variable, or a name the isVar_ callback accepts makes the word an
  // assignment target.
  if (!word.empty() && word[0] == '@') return true;
  if (script_.ownVars_.Exists(word)) return true;
  return script_.isVar_ && script_.isVar_(word);
}

void TScriptCompiler::Body() {
  thenBranch_ = false;
  for (;;) {
    std::string word = Word();
    // Every point emitted for this word records where the word began.
    wordStart_ = scanner_.WordStart();
    if (gbk::upper(word) != "END.") {
      if (IsStatement(word)) {
        Emit(pointStatement, word);
        After();
      } else if (IsAssignTarget(word)) {
        // Reads past the target until the scanner stands on a colon or at the text's end. The next
        // character must then be '=', as in "x := 1;"; otherwise the compile stops at the target
        // word.
        do Word();
        while (scanner_.State() != ScanState::Colon && !scanner_.AtLastCharacter());
        if (scanner_.State() != ScanState::Colon || scanner_.Current() != '=') return StopAt(word);
        scanner_.Skip(1);
        std::string expression = scanner_.ReadToSemicolon();
        Emit(pointAssignment, word, std::move(expression));
        After();
      } else if (!Keyword(gbk::upper(word))) {
        if (!word.empty()) StopAt(word);
        // The scanner gives no word for a name that the text's end cuts
        // off, so a text that ends in "END." ends on an empty word.
        else if (EndsWithProgramEnd(script_.codeText_)) programEnd_ = true;
        return;
      }
    }
    // "END." in any case ends the program; only the lower-case word ends
    // the compilation before the text does.
    if (gbk::upper(word) == "END.") programEnd_ = true;
    // The loop ends once the outermost BEGIN is closed (depth_ 0) or the text is used up.
    if (depth_ == 0 || scanner_.AtLastCharacter() || word == "end.") return;
  }
}

// Runs after each statement or assignment point, and closes the constructs that this point
// completes.
void TScriptCompiler::After() {
  TStatusStack& stack = script_.statusStack_;
  switch (stack.TopCode()) {
    case statusIf:
      // The second statement after IF ... THEN becomes the conditional's target2, and the
      // constructs around it are resolved.
      if (thenBranch_) {
        thenBranch_ = false;
        SetTarget2(Pop(), Current());
        Resolve();
      } else {
        // The first statement after IF ... THEN becomes the conditional's target1. The If entry is
        // pushed back to wait for the point after it.
        thenBranch_ = true;
        std::int32_t n = Pop();
        std::uint8_t c = poppedCode_;
        SetTarget1(n, Current());
        stack.Push(c, n);
      }
      break;
    case statusElse: {
      // Closes IF ... ELSE s: pops the Else entry, sets the pending jump's target1 to a new marker
      // just past the else branch, and pops the If entry.
      Pop();
      std::int32_t j = Pop();
      SetTarget1(j, Emit(pointMarker));
      Pop();
      thenBranch_ = false;
      Resolve();
      break;
    }
    case statusWhile: thenBranch_ = true; break;
    case statusThenJump:
      // A statement after THEN BEGIN ... END with no ELSE: pops the ThenJump and ThenBegin entries
      // and points the conditional's target2 here.
      Pop();
      Pop();
      SetTarget2(Pop(), Current());
      Resolve();
      break;
    default: break;
  }
}

void TScriptCompiler::Resolve() {
  TStatusStack& stack = script_.statusStack_;
  // Unwinds every enclosing construct whose branch ends at this point. Each pending jump gets
  // target1 = Current(), and the entry below it is popped.
  for (std::uint8_t top; (top = stack.TopCode()) == statusElse || top == statusElseJump || top == statusThenJump;) {
    if (top == statusElse) Pop();
    SetTarget1(Pop(), Current());
    Pop();
  }
}

bool TScriptCompiler::Keyword(const std::string& word) {
  TStatusStack& stack = script_.statusStack_;
  if (word == "IF") {
    thenBranch_ = false;
    // The condition is the text up to THEN, and thenBranch_ restarts for this IF.
    Emit(pointConditional, scanner_.ReadToThen());
    stack.Push(statusIf, Current());
  } else if (word == "ELSE") {
    std::int32_t m = 0;
    // An ELSE arriving after a pending jump reuses that jump. Only a new marker is emitted, and it
    // becomes the target2 of the point under the jump entry.
    if (stack.TopCode() == statusElseJump || stack.TopCode() == statusThenJump) {
      std::uint8_t top = stack.TopCode();
      m = Emit(pointMarker);
      std::int32_t j = Pop();
      Pop();
      std::int32_t n = Pop();
      std::uint8_t c = poppedCode_;
      SetTarget2(n, m);
      if (top == statusThenJump) stack.Push(c, n);
      stack.Push(top, j);
    } else {
      // Otherwise the jump ends the then branch, and the marker after it becomes the conditional's
      // target2.
      std::int32_t j = Emit(pointJump);
      m = Emit(pointMarker);
      std::int32_t n = Pop();
      std::uint8_t c = poppedCode_;
      SetTarget2(n, m);
      stack.Push(c, n);
      stack.Push(statusElseJump, j);
    }
    // The Else entry remembers where the else branch starts.
    stack.Push(statusElse, m);
  } else if (word == "BEGIN") {
    ++depth_;
    std::int32_t b = Emit(pointMarker);
    std::uint8_t code = statusBegin;
    std::uint8_t top = stack.TopCode();
    // A BEGIN right after IF or WHILE makes its marker the first point of the then branch or the
    // loop body, through that point's target1.
    if (top == statusIf || top == statusWhile) {
      std::int32_t n = Pop();
      std::uint8_t c = poppedCode_;
      SetTarget1(n, b);
      stack.Push(c, n);
      code = top == statusIf ? statusThenBegin : statusWhileBegin;
    } else if (top == statusElse) {
      code = statusElseBegin;
    }
    stack.Push(code, b);
  } else if (word == "END") {
    --depth_;
    std::int32_t n = Pop();
    std::uint8_t c = poppedCode_;
    if (c == statusThenBegin) {
      stack.Push(c, n);
      // The end of a THEN block pushes a jump that a following ELSE will aim past the else branch.
      stack.Push(statusThenJump, Emit(pointJump));
    } else if (c == statusWhileBegin) {
      std::int32_t w = Pop();
      Emit(pointJump);
      // The loop's closing jump goes back to the WHILE test, and the test's target2 is the marker
      // after the loop.
      SetTarget1(Current(), w);
      SetTarget2(w, Emit(pointMarker));
    } else if (c == statusElseBegin) {
      // The end of an ELSE block aims the pending jump past it, pops the If entry, and resolves
      // the enclosing constructs.
      Pop();
      std::int32_t j = Pop();
      SetTarget1(j, Emit(pointMarker));
      Pop();
      Resolve();
    }
  } else if (word == "REPEAT") {
    stack.Push(statusRepeat, Emit(pointMarker));
  } else if (word == "UNTIL") {
    std::string condition = scanner_.ReadToSemicolon();
    std::int32_t r = Pop();
    // The UNTIL test's target2 goes back to the REPEAT marker, and its target1 goes to the marker
    // after it.
    std::int32_t u = Emit(pointConditional, std::move(condition));
    SetTarget2(u, r);
    SetTarget1(u, Emit(pointMarker));
  } else if (word == "WHILE") {
    Emit(pointLoopTest, scanner_.ReadWhileCondition());
    stack.Push(statusWhile, Current());
  } else if (word != "FOR") {
    return false;
  }
  return true;
}
