// TXMLBoard: the script methods, and the one entry through which the
// page's script commands reach them.
#include <algorithm>
#include <functional>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/wordtable.h"
#include "goboard/coords.h"
#include "goboard/widget/board.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/xmlboard.h"
#include "platform/timer.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// SETBOARDTYPE values beyond the board's own modes, and the mode of every
// other value.
int ModeOfType(int type) {
  if (type >= 0 && type <= 7) return type;
  if (type >= 8 && type <= 10) return type + 1;
  return TBoard::ModeNoClicksHandicap;
}

bool IsOne(std::string_view argument) { return StrToInt(argument) == 1; }

}  // namespace

void TXMLBoard::GotoStep(int n) {
  StopTimer();
  if (TBoard* board = Board()) board->Navigate(n);
  PaintBoard();
}

void TXMLBoard::DoRemove(std::string_view text) {
  const std::size_t mark = gbk::find(text, '_');
  if (mark == npos) return;
  const int kind = StrToInt(text.substr(0, mark));
  TBoard* board = Board();
  if (!board) return;
  board->DoRemove(kind, text.substr(mark + 1));
  PaintBoard();
}

std::string TXMLBoard::CalcResult() {
  TBoard* board = Board();
  if (!board) return {};
  const TBoard::TTerritory counts = board->CountTerritory();
  PaintBoard();
  return IntToStr(counts.Black) + " " + IntToStr(counts.White);
}

// A stored move, colour, "[", two letters and "]": a pass ("WW"), a
// handicap ("Z" and the count) or a stone given as column letter and row
// letter, played as the board's move text.
void TXMLBoard::ReceiveStep(std::string_view text) {
  TBoard* board = Board();
  if (!board || text.size() < 5) return;
  const char x = text[2], y = text[3];
  std::string move;
  if (x == 'W' || x == 'w') move = "PASS";
  else if (x == 'Z' || x == 'z') move = "HANDICAP " + std::string(1, y);
  else move = std::string(1, x) + IntToStr(LetterToCoord(y));
  board->Command(move);
  PaintBoard();
}

void TXMLBoard::PrintOut() { pageBoard_->PrintRecord(); }

void TXMLBoard::ToggleNumbers() {
  TBoard* board = Board();
  if (!board) return;
  board->SetShowNumbers(!board->ShowNumbers());
  PaintBoard();
}

void TXMLBoard::GotoMainSolve() { pageBoard_->GotoMainSolve(); }

void TXMLBoard::GotoRef() { pageBoard_->GotoNextRef(); }

void TXMLBoard::ShowCursor() {
  if (TBoard* board = Board()) board->SetShowCursor(true);
  PaintBoard();
}

void TXMLBoard::HideCursor() {
  if (TBoard* board = Board()) board->SetShowCursor(false);
  PaintBoard();
}

void TXMLBoard::SetCommentText(std::string_view text) {
  if (pane_) pane_->SetText(text);
}

void TXMLBoard::ChangeCommentary(std::string_view text) {
  if (TBoard* board = Board()) board->SetComment(std::string(text));
  SetCommentText(text);
}

void TXMLBoard::ChangeBoardSize(int lines) {
  pageBoard_->SetBoardSize(lines);
  PaintBoard();
}

// Play modes by SETBOARDTYPE; counting keeps the side that a proposing
// mode stood for, whose stones may not be lifted.
void TXMLBoard::SetBoardType(int type) {
  if (!SetIfChanged(boardType_, type)) return;
  TBoard* board = Board();
  if (!board) return;
  const int mode = ModeOfType(type);
  if (mode == TBoard::ModeCounting &&
      (board->Mode == TBoard::ModeBlackProposes || board->Mode == TBoard::ModeWhiteProposes))
    board->LiftSide = board->Mode;
  board->Mode = static_cast<std::uint8_t>(mode);
}

void TXMLBoard::SetOutDraw(bool on) {
  pageBoard_->OutsideMarks = on;
  PaintBoard();
}

void TXMLBoard::AddGraph(std::string_view marks) {
  TBoard* board = Board();
  if (!board) return;
  board->AddMarks(marks);
  pageBoard_->RebuildMarks();
  PaintBoard();
}

void TXMLBoard::Clear() {
  TBoard* board = Board();
  if (!board) return;
  board->ClearAll();
  pageBoard_->ClearOverlays();
  PaintBoard();
}

bool TXMLBoard::SaveToFile(std::string_view target) {
  TBoard* board = Board();
  return board && board->SaveToFile(target);
}

std::string TXMLBoard::GetQipuText() {
  TBoard* board = Board();
  return board ? board->GetRecordText() : std::string();
}

std::string TXMLBoard::GetQipuBody() {
  TBoard* board = Board();
  return board ? board->GetRecordBody() : std::string();
}

void TXMLBoard::WriteRecordToStream(TMemoryStream& Stream) {
  if (TBoard* board = Board()) board->WriteRecordToStream(Stream);
}

std::string TXMLBoard::CallMethod(std::string_view Method, std::string_view Argument) {
  using Call = std::function<std::string(TXMLBoard&, std::string_view)>;
  // Each method with what it does with its argument; most answer nothing.
  static const WordEntry<Call> kMethods[] = {
      {"GOTOSTEP", [](TXMLBoard& b, std::string_view a) { return b.GotoStep(StrToInt(a)), std::string(); }},
      {"DOREMOVE", [](TXMLBoard& b, std::string_view a) { return b.DoRemove(a), std::string(); }},
      {"CALCRESULT", [](TXMLBoard& b, std::string_view) { return b.CalcResult(); }},
      {"RECEIVESTEP", [](TXMLBoard& b, std::string_view a) { return b.ReceiveStep(a), std::string(); }},
      {"PRINTOUT", [](TXMLBoard& b, std::string_view) { return b.PrintOut(), std::string(); }},
      {"TOOGLENUMBER", [](TXMLBoard& b, std::string_view) { return b.ToggleNumbers(), std::string(); }},
      {"TOGGLENUMBER", [](TXMLBoard& b, std::string_view) { return b.ToggleNumbers(), std::string(); }},
      {"GOTOMAINSOLVE", [](TXMLBoard& b, std::string_view) { return b.GotoMainSolve(), std::string(); }},
      {"GOTOREF", [](TXMLBoard& b, std::string_view) { return b.GotoRef(), std::string(); }},
      {"SHOWCURSOR", [](TXMLBoard& b, std::string_view) { return b.ShowCursor(), std::string(); }},
      {"HIDECURSOR", [](TXMLBoard& b, std::string_view) { return b.HideCursor(), std::string(); }},
      {"AUTOPLAY", [](TXMLBoard& b, std::string_view) { return b.ToggleAutoPlay(), std::string(); }},
      {"ADDMESSAGE", [](TXMLBoard& b, std::string_view a) { return b.SetCommentText(a), std::string(); }},
      {"CHANGEJIESHUO", [](TXMLBoard& b, std::string_view a) { return b.ChangeCommentary(a), std::string(); }},
      {"CHANGEBOARDSIZE",
       [](TXMLBoard& b, std::string_view a) { return b.ChangeBoardSize(StrToInt(a)), std::string(); }},
      {"SETREADONLY", [](TXMLBoard& b, std::string_view a) { return b.SetReadOnly(IsOne(a)), std::string(); }},
      {"SETBOARDTYPE", [](TXMLBoard& b, std::string_view a) { return b.SetBoardType(StrToInt(a)), std::string(); }},
      {"CHANGEOUTDRAW", [](TXMLBoard& b, std::string_view a) { return b.SetOutDraw(IsOne(a)), std::string(); }},
      {"ADDGRAPH", [](TXMLBoard& b, std::string_view a) { return b.AddGraph(a), std::string(); }},
      {"CLEAR", [](TXMLBoard& b, std::string_view) { return b.Clear(), std::string(); }},
      {"SHOW", [](TXMLBoard& b, std::string_view) { return b.SetVisible(true), std::string(); }},
      {"HIDE", [](TXMLBoard& b, std::string_view) { return b.SetVisible(false), std::string(); }},
      {"LOADFROMSTRING", [](TXMLBoard& b, std::string_view a) { return b.LoadFromString(a), std::string(); }},
      {"LOADFROMFILE", [](TXMLBoard& b, std::string_view a) { return b.LoadFromFile(a), std::string(); }},
      {"SAVETOFILE", [](TXMLBoard& b, std::string_view a) { return b.SaveToFile(a), std::string(); }},
      {"GETQIPU", [](TXMLBoard& b, std::string_view) { return b.GetQipuText(); }},
      {"GETQIPU_EX", [](TXMLBoard& b, std::string_view) { return b.GetQipuBody(); }},
      {"ADDQIPUTOPOST",
       [](TXMLBoard& b, std::string_view) {
         TMemoryStream post;
         b.WriteRecordToStream(post);
         return post.Bytes();
       }},
  };
  static const WordTable<WordRule::Upper, WordEntry<Call>> kTable(kMethods);
  const WordEntry<Call>* method = kTable.Find(TrimView(Method));
  return method ? method->Run(*this, Argument) : std::string();
}
