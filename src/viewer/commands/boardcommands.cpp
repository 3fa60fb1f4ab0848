// The board method words, on board objects and the board inputs of forms,
// and the board query CALCRESULT.
#include "viewer/commands/boardcommands.h"

#include <array>
#include <functional>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/commands/targets.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/pageboard.h"

namespace commands {

std::string ConvertBoardMarks(std::string_view Marks) {
  constexpr int kLastRow = 19;
  std::string output;
  std::string rest(Marks);
  while (!rest.empty()) {
    std::size_t end = gbk::find(rest, ';');
    std::string item = Trim(std::string_view(rest).substr(0, end));
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    if (item.size() < 3) continue;
    char column = gbk::upper(item.substr(1, 1))[0];
    int row = StrToIntDef(item.substr(2), 0);
    if (column < 'A' || column > 'T' || column == 'I' || row < 1 || row > kLastRow) continue;
    std::string letter;
    CoordToLetter(row, letter);
    output += item.substr(0, 1) + column + letter;
  }
  return output;
}

}  // namespace commands

namespace {

using namespace commands;

PageBoard* PageBoardNamed(ScriptCall& call) {
  TVCLBoard* entry = FirstEntryOf(call.Objects, call.Object, kTypeBoard);
  return entry ? entry->Board() : nullptr;
}

PageBoard* FormBoardNamed(ScriptCall& call) { return call.Objects.FormBoardNamed(call.Object); }

// The page-object board with the name, then the form's board input.
void EachBoard(ScriptCall& call, const std::function<void(PageBoard&)>& act) {
  if (PageBoard* board = PageBoardNamed(call)) act(*board);
  if (PageBoard* board = FormBoardNamed(call)) act(*board);
}

// The board runs the method with the argument as cleaned here; a number
// that is no integer raises a conversion error there.
template <std::string (*Clean)(std::string_view)>
void BoardMethod(ScriptCall& call) {
  const std::string& word = call.Method;
  std::string argument = Clean(call.Args);
  if (call.InDocumentUnder(DocumentRule::Trimmed)) argument = Trim(argument);
  EachBoard(call, [&](PageBoard& board) { board.CallMethod(word, argument); });
}

std::string None(std::string_view) { return {}; }

// GETQIPU and GETQIPU_EX: the page board's text, else the form board's,
// into the page program's variable.
void RecordIntoVariable(ScriptCall& call) {
  std::string variable = Cleaned(Trim(call.Args));
  const std::string& word = call.Method;
  for (PageBoard* board : {PageBoardNamed(call), FormBoardNamed(call)}) {
    if (!board) continue;
    std::string text = board->CallMethod(word, {});
    if (text.empty()) continue;
    call.Script.SetScriptVariable(variable, "\"" + text + "\"");
    return;
  }
}

void LoadFromFile(ScriptCall& call) {
  if (call.InDocumentUnder(DocumentRule::ReadableMemberOnly)) {
    const std::string member = Trim(CleanedFully(call.Args));
    EachBoard(call, [&](PageBoard& board) {
      TMemoryStream stream;
      call.Book.LoadResource(member, stream);
      if (stream.Size() > 0) board.LoadFromStream(stream);
    });
    return;
  }
  std::string name = CleanedFully(call.Args);
  // No name, nothing to load.
  if (name.empty()) return;
  BookRole& book = call.Book;
  if (!book.PackageName().empty()) {
    EachBoard(call, [&](PageBoard& board) {
      TMemoryStream stream;
      book.ReadBookMember(name, stream);
      board.LoadFromStream(stream);
    });
    return;
  }
  // The board resolves the name by the page file rule.
  EachBoard(call, [&](PageBoard& board) { board.CallMethod("LOADFROMFILE", name); });
}

// Every board object with the name; form boards are not saved. The board
// reads the target (a path, "SGFFORMATSGFFORMAT" and a path, or a path,
// "?" and header fields) and resolves its path by the page file rule.
void SaveToFile(ScriptCall& call) {
  std::string target = CleanedFully(call.Args);
  if (target.empty()) return;
  for (TVCLBoard* entry : call.Objects.ObjectsNamed(call.Object)) {
    if (entry->TypeName != kTypeBoard) continue;
    if (PageBoard* board = entry->Board()) board->CallMethod("SAVETOFILE", target);
  }
}

std::string BoardMarks(std::string_view args) { return ConvertBoardMarks(CleanedFully(args)); }

// The board side of HIDE and SHOW: board objects only.
void SetVisible(ScriptCall& call) {
  if (PageBoard* board = PageBoardNamed(call)) board->CallMethod(call.Method, {});
}

void CalcResult(ScriptCall& call) {
  std::string name = Item(Cleaned(call.Args), 0);
  call.Result = kEmptyQuoted;
  for (TVCLBoard* entry : call.Objects.ObjectsNamed(name)) {
    if (entry->TypeName != kTypeBoard) continue;
    if (PageBoard* board = entry->Board()) {
      std::string counts = board->CallMethod("CALCRESULT", {});
      if (!counts.empty()) call.Result = Quoted(counts);
    }
    return;
  }
}

void Nothing(ScriptCall&) {}

constexpr std::array kBoardMethods{
    CommandWord{"GETQIPU_EX", RecordIntoVariable},
    CommandWord{"GETQIPU", RecordIntoVariable},
    CommandWord{"LOADFROMSTRING", BoardMethod<Cleaned>},
    CommandWord{"LOADFROMFILE", LoadFromFile, {}, {kPageVerb | kDocumentVerb, DocumentRule::ReadableMemberOnly}},
    CommandWord{"SAVETOFILE", SaveToFile},
    CommandWord{"CHANGEJIESHUO", BoardMethod<CleanedFully>},
    CommandWord{"DOREMOVE", BoardMethod<CleanedFully>},
    CommandWord{"RECEIVESTEP", BoardMethod<CleanedFully>},
    CommandWord{"GOTOSTEP", BoardMethod<CleanedFully>, {}, {kPageVerb | kDocumentVerb, DocumentRule::Trimmed}},
    CommandWord{"HIDECURSOR", BoardMethod<None>},
    CommandWord{"SHOWCURSOR", BoardMethod<None>},
    CommandWord{"GOTOREF", BoardMethod<None>},
    CommandWord{"GOTOMAINSOLVE", BoardMethod<None>},
    CommandWord{"AUTOPLAY", BoardMethod<None>, {}, {kPageVerb | kDocumentVerb}},
    CommandWord{"TOOGLENUMBER", BoardMethod<None>},
    CommandWord{"PRINTOUT", BoardMethod<None>},
    CommandWord{"ADDMESSAGE", BoardMethod<CleanedFully>},
    CommandWord{"CHANGEBOARDSIZE", BoardMethod<CleanedFully>},
    CommandWord{"SETREADONLY", BoardMethod<CleanedFully>},
    CommandWord{"SETBOARDTYPE", BoardMethod<CleanedFully>},
    CommandWord{"CHANGEOUTDRAW", BoardMethod<CleanedFully>},
    CommandWord{"ADDGRAPH", BoardMethod<BoardMarks>},
    CommandWord{"CLEAR", BoardMethod<None>, {}, {kPageVerb | kDocumentVerb}},
    CommandWord{"LOADFROMSTREAM", Nothing},
    CommandWord{"HIDE", SetVisible, {}, {kPageVerb | kDocumentVerb}},
    CommandWord{"SHOW", SetVisible, {}, {kPageVerb | kDocumentVerb}},
};

constexpr std::array kBoardQueries{
    CommandWord{"CALCRESULT", CalcResult},
};

}  // namespace

std::span<const CommandWord> BoardMethods() { return kBoardMethods; }
std::span<const CommandWord> BoardQueries() { return kBoardQueries; }
