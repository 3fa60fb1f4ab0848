// The board method words, on board objects and the board inputs of forms,
// and the board query CALCRESULT.
#include "viewer/commands/boardcommands.h"

#include <array>
#include <functional>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "viewer/commands/arguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/commands/targets.h"
#include "viewer/scriptboard.h"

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

ScriptBoard* PageBoardNamed(ScriptCall& call) {
  return As<ScriptBoard>(FirstEntryOf(call.View, call.Object, kTypeBoard));
}

ScriptBoard* FormBoardNamed(ScriptCall& call) {
  for (const auto& input : call.View.Forms.BoardInputs)
    if (gbk::equalsNoCase(input->Name, call.Object)) return dynamic_cast<ScriptBoard*>(input->Board.get());
  return nullptr;
}

// The page-object board with the name, then the form's board input.
void EachBoard(ScriptCall& call, const std::function<void(ScriptBoard&)>& act) {
  if (ScriptBoard* board = PageBoardNamed(call)) act(*board);
  if (ScriptBoard* board = FormBoardNamed(call)) act(*board);
}

template <void (ScriptBoard::*Operation)()>
void Plain(ScriptCall& call) {
  EachBoard(call, [](ScriptBoard& board) { (board.*Operation)(); });
}

template <void (ScriptBoard::*Operation)(const std::string&)>
void WithText(ScriptCall& call) {
  std::string text = CleanedFully(call.Args);
  EachBoard(call, [&](ScriptBoard& board) { (board.*Operation)(text); });
}

template <void (ScriptBoard::*Operation)(int)>
void WithNumber(ScriptCall& call) {
  std::string text = CleanedFully(call.Args);
  EachBoard(call, [&](ScriptBoard& board) { (board.*Operation)(StrToInt(text)); });
}

template <void (ScriptBoard::*Operation)(bool)>
void WithFlag(ScriptCall& call) {
  std::string text = CleanedFully(call.Args);
  EachBoard(call, [&](ScriptBoard& board) { (board.*Operation)(StrToInt(text) == 1); });
}

// GETQIPU and GETQIPU_EX: the page board's text, else the form board's,
// into the page program's variable.
template <std::string (ScriptBoard::*Read)()>
void RecordIntoVariable(ScriptCall& call) {
  std::string variable = Cleaned(Trim(call.Args));
  TProgramBody* program = call.View.ScriptProgram.get();
  if (!program) return;
  for (ScriptBoard* board : {PageBoardNamed(call), FormBoardNamed(call)}) {
    if (!board) continue;
    std::string text = (board->*Read)();
    if (text.empty()) continue;
    program->SetVar(variable, "\"" + text + "\"");
    return;
  }
}

void LoadFromString(ScriptCall& call) {
  std::string moves = Cleaned(call.Args);
  EachBoard(call, [&](ScriptBoard& board) { board.LoadFromString(moves); });
}

void LoadFromFile(ScriptCall& call) {
  std::string name = CleanedFully(call.Args);
  // No name, nothing to load.
  if (name.empty()) return;
  TDOCViewer& view = call.View;
  if (!view.ArchiveName.empty()) {
    EachBoard(call, [&](ScriptBoard& board) {
      TMemoryStream stream;
      ReadBookMember(view.ArchiveName, name, stream);
      board.LoadFromStream(stream);
    });
    return;
  }
  // A file that a script names stays inside the data folder.
  std::string file = ScriptFile(name);
  if (file.empty()) return;
  EachBoard(call, [&](ScriptBoard& board) { board.LoadFromFile(file); });
}

// The target with its path inside the data folder; empty when refused.
std::string SaveTarget(const std::string& target) {
  constexpr std::string_view kSgf = "SGFFORMATSGFFORMAT";
  if (target.starts_with(kSgf)) {
    std::string file = ScriptFile(std::string_view(target).substr(kSgf.size()));
    return file.empty() ? file : std::string(kSgf) + file;
  }
  std::size_t header = gbk::find(target, '?');
  std::string file = ScriptFile(std::string_view(target).substr(0, header));
  if (file.empty() || header == std::string::npos) return file;
  return file + target.substr(header);
}

// Every board object with the name; form boards are not saved.
void SaveToFile(ScriptCall& call) {
  std::string target = CleanedFully(call.Args);
  if (target.empty()) return;
  target = SaveTarget(target);
  if (target.empty()) return;
  TVCLObject& objects = call.View.Objects;
  for (int i = 0; i < objects.Count(); ++i) {
    TVCLBoard& entry = objects.Items(i);
    if (entry.TypeName != kTypeBoard || !gbk::equalsNoCase(entry.Name, call.Object)) continue;
    if (auto* board = As<ScriptBoard>(&entry)) board->SaveToFile(target);
  }
}

void AddGraph(ScriptCall& call) {
  std::string marks = ConvertBoardMarks(CleanedFully(call.Args));
  EachBoard(call, [&](ScriptBoard& board) { board.AddGraph(marks); });
}

// The board side of HIDE and SHOW: board objects only.
template <bool Visible>
void SetVisible(ScriptCall& call) {
  if (ScriptBoard* board = PageBoardNamed(call)) board->SetVisible(Visible);
}

void CalcResult(ScriptCall& call) {
  std::string name = Item(Cleaned(call.Args), 0);
  call.Result = kEmptyQuoted;
  TVCLObject& objects = call.View.Objects;
  for (int i = 0; i < objects.Count(); ++i) {
    TVCLBoard& entry = objects.Items(i);
    if (entry.TypeName != kTypeBoard || !gbk::equalsNoCase(entry.Name, name)) continue;
    if (auto* board = As<ScriptBoard>(&entry)) {
      std::string counts = board->CalcResult();
      if (!counts.empty()) call.Result = Quoted(counts);
    }
    return;
  }
}

void Nothing(ScriptCall&) {}

constexpr std::array kBoardMethods{
    CommandWord{"GETQIPU_EX", RecordIntoVariable<&ScriptBoard::GetQipuBody>},
    CommandWord{"GETQIPU", RecordIntoVariable<&ScriptBoard::GetQipuText>},
    CommandWord{"LOADFROMSTRING", LoadFromString},
    CommandWord{"LOADFROMFILE", LoadFromFile},
    CommandWord{"SAVETOFILE", SaveToFile},
    CommandWord{"CHANGEJIESHUO", WithText<&ScriptBoard::ChangeCommentary>},
    CommandWord{"DOREMOVE", WithText<&ScriptBoard::DoRemove>},
    CommandWord{"RECEIVESTEP", WithText<&ScriptBoard::ReceiveStep>},
    CommandWord{"GOTOSTEP", WithNumber<&ScriptBoard::GotoStep>},
    CommandWord{"HIDECURSOR", Plain<&ScriptBoard::HideCursor>},
    CommandWord{"SHOWCURSOR", Plain<&ScriptBoard::ShowCursor>},
    CommandWord{"GOTOREF", Plain<&ScriptBoard::GotoRef>},
    CommandWord{"GOTOMAINSOLVE", Plain<&ScriptBoard::GotoMainSolve>},
    CommandWord{"AUTOPLAY", Plain<&ScriptBoard::ToggleAutoPlay>},
    CommandWord{"TOOGLENUMBER", Plain<&ScriptBoard::ToggleNumbers>},
    CommandWord{"PRINTOUT", Plain<&ScriptBoard::PrintOut>},
    CommandWord{"ADDMESSAGE", WithText<&ScriptBoard::SetCommentText>},
    CommandWord{"CHANGEBOARDSIZE", WithNumber<&ScriptBoard::ChangeBoardSize>},
    CommandWord{"SETREADONLY", WithFlag<&ScriptBoard::SetReadOnly>},
    CommandWord{"SETBOARDTYPE", WithNumber<&ScriptBoard::SetBoardType>},
    CommandWord{"CHANGEOUTDRAW", WithFlag<&ScriptBoard::SetOutDraw>},
    CommandWord{"ADDGRAPH", AddGraph},
    CommandWord{"CLEAR", Plain<&ScriptBoard::Clear>},
    CommandWord{"LOADFROMSTREAM", Nothing},
    CommandWord{"HIDE", SetVisible<false>},
    CommandWord{"SHOW", SetVisible<true>},
};

constexpr std::array kBoardQueries{
    CommandWord{"CALCRESULT", CalcResult},
};

}  // namespace

std::span<const CommandWord> BoardMethods() { return kBoardMethods; }
std::span<const CommandWord> BoardQueries() { return kBoardQueries; }
