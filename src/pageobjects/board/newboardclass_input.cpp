// TNewBoardClass: the pointer, clicks in exercises and on variation labels,
// and the commands of the button strip.
#include <utility>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/stonecolour.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/recorddialogs.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/eventguard.h"

namespace {

// "坐标来了 ": a point was clicked.
constexpr std::string_view kPointClicked = "\xD7\xF8\xB1\xEA\xC0\xB4\xC1\xCB ";
// "错误的点": a wrong answer.
constexpr std::string_view kWrongPoint = "\xB4\xED\xCE\xF3\xB5\xC4\xB5\xE3";
// "不会在这里吧？！请再考虑一下！": not here; think again.
constexpr std::string_view kThinkAgain =
    "\xB2\xBB\xBB\xE1\xD4\xDA\xD5\xE2\xC0\xEF\xB0\xC9\xA3\xBF\xA3\xA1\xC7\xEB\xD4\xD9\xBF\xBC\xC2\xC7\xD2\xBB\xCF\xC2"
    "\xA3\xA1";
// "活活，脱先一手！": alive; play elsewhere.
constexpr std::string_view kTenuki = "\xBB\xEE\xBB\xEE\xA3\xAC\xCD\xD1\xCF\xC8\xD2\xBB\xCA\xD6\xA3\xA1";
// "本定式本步不能脱先！": this joseki move cannot be left.
constexpr std::string_view kNoTenuki =
    "\xB1\xBE\xB6\xA8\xCA\xBD\xB1\xBE\xB2\xBD\xB2\xBB\xC4\xDC\xCD\xD1\xCF\xC8\xA3\xA1";
// "黑虚手" and "白虚手": black passes, white passes.
constexpr std::string_view kBlackPass = "\xBA\xDA\xD0\xE9\xCA\xD6";
constexpr std::string_view kWhitePass = "\xB0\xD7\xD0\xE9\xCA\xD6";

// Commands of the button strip.
enum : int {
  ButtonPrevious = 1,
  ButtonNext = 2,
  ButtonFirst = 3,
  ButtonLast = 4,
  ButtonChosenMove = 5,
  ButtonNumbers = 6,
  ButtonUndo = 7,
  ButtonStudy = 9,
  ButtonPass = 10,
  ButtonSave = 13,
  ButtonPrint = 14,
  ButtonSolution = 22,
  ButtonNextRef = 23,
  ButtonPrevRef = 24,
  ButtonRestart = 27,
  ButtonSpeed = 30,
  ButtonOpen = 39,
};

// The keys that decide what a click does; the mouse buttons do not count.
constexpr TShiftState kKeys = ssShift | ssAlt | ssCtrl;

// The index of the first entry equal to `point`, or -1.
template <class List>
int IndexOf(const List& points, std::string_view point) {
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!points[i].empty() && points[i] == point) return static_cast<int>(i);
  return -1;
}

// The first entry equal to `point` or accepting any point, or -1.
template <class List>
int AnswerIndex(const List& points, std::string_view point) {
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!points[i].empty() && (points[i] == point || points[i] == TNewBoardClass::kAnyPoint))
      return static_cast<int>(i);
  return -1;
}

}  // namespace

void TNewBoardClass::MouseMove(int x, int y) {
  // The board takes its own shift off, which gives whole-board pixels.
  if (board_) board_->MouseMove(x - left_, y - top_);
}

void TNewBoardClass::MouseDown(int x, int y) {
  lastX_ = x;
  lastY_ = y;
}

void TNewBoardClass::StepForwardWhileMovesLeft(int steps) {
  const TQipu& record = board_->Record();
  for (int i = 0; i < steps && record.CurrentPosition() < record.CurrentLineCount(); ++i)
    board_->Navigate(TStepList::NavForward);
}

void TNewBoardClass::EnterVariationNumbered(int n) {
  if (board_->ShowNumbers()) SetNumbers(false);
  board_->NumberBase = board_->Record().GetAbsolutePosition() - 1;
  board_->EnterVariation(n);
  board_->Navigate(TStepList::NavForward);
  SetNumbers(true);
}

// A listed continuation, or else the tenuki variation ("WW"), is played
// with its answer.
void TNewBoardClass::JosekiClick(const std::string& letters) {
  int index = IndexOf(josekiPoints_, letters);
  const bool tenuki = index < 0;
  if (tenuki) index = IndexOf(josekiPoints_, kAnyPoint);
  if (index < 0) {
    ShowInPane(std::string(kNoTenuki));
    return;
  }
  josekiPoints_.fill({});
  PlayAnswer(tenuki ? kTenuki : std::string_view(), [&] {
    board_->EnterVariation(index + 1);
    board_->Navigate(TStepList::NavForward);
    StepForwardWhileMovesLeft(1);
  });
}

void TNewBoardClass::ProblemClick(const std::string& letters) {
  const int index = AnswerIndex(problemPoints_, letters);
  if (index < 0) {
    Send(std::string(boardcode::Comment) + std::string(kWrongPoint));
    ShowInPane(std::string(kThinkAgain));
    Changed();
    return;
  }
  if (!answered_) {
    answered_ = true;
    SetNumbers(false);
  }
  const TQipu& record = board_->Record();
  if (!board_->ShowNumbers()) board_->NumberBase = record.GetAbsolutePosition() - 1;
  bool played = false;
  PlayAnswer({}, [&] {
    board_->EnterVariation(index + 1);
    if (record.CurrentPosition() == record.CurrentLineCount() && record.CurrentVariationCount() == 0) return;
    board_->Navigate(TStepList::NavForward);
    StepForwardWhileMovesLeft(2);
    played = true;
  });
  if (!played) return;
  SetNumbers(true);
  Changed();
}

// A click in an exercise; false when no exercise runs.
bool TNewBoardClass::ExerciseClick() {
  if (!josekiMode_ && !problemMode_) return false;
  // Exercises answer points of the board only.
  const auto point = ReadPointText(board_->HoverPoint(), board_->Size());
  if (!point) return true;
  const std::string letters = RecordLetters(*point);
  if (josekiMode_) {
    JosekiClick(letters);
    Changed();
  } else if (board_->Rules()->Stone(point->Column - 1, point->Row - 1) == 0) {
    ProblemClick(letters);
  }
  return true;
}

bool TNewBoardClass::LabelClick(int x, int y) {
  for (const VariationLabel& label : labels_) {
    if (!label.Visible || x < label.X || x >= label.X + label.Width || y < label.Y || y >= label.Y + label.Height)
      continue;
    const std::string text = Trim(label.Text);
    int n = 1;
    if (text.size() == 1) {
      const char letter = static_cast<char>(gbk::upper(text)[0]);
      if (letter >= 'B' && letter <= 'J') n = letter - 'A' + 1;
    } else {
      n = StrToIntDef(std::string_view(text).substr(1), 0);
    }
    EnterVariationNumbered(n);
    Changed();
    return true;
  }
  return false;
}

void TNewBoardClass::Click(TMouseButton, TShiftState shift, int x, int y) {
  lastX_ = x;
  lastY_ = y;
  if (!board_) return;
  const int viewX = x - left_, viewY = y - top_;
  if (viewX <= 0 || viewX >= viewWidth_ || viewY <= 0 || viewY >= viewHeight_) return;
  if (!board_->HoverPoint().empty())
    Send(std::string(boardcode::Comment) + std::string(kPointClicked) + board_->HoverPoint());
  if (ExerciseClick() || LabelClick(viewX, viewY)) return;
  const TShiftState keys = shift & kKeys;
  if (keys == ssShift || keys == ssCtrl) {
    board_->PlaceAtHover(keys == ssShift ? stonecolour::Black : stonecolour::White);
  } else {
    if (keys == (ssShift | ssCtrl))
      board_->ColourOnce = board_->LastMoveColour() == stonecolour::Black ? stonecolour::Black : stonecolour::White;
    if (!ReadOnly) board_->Click();
  }
  Changed();
}

// Switches the record to another line and shows it from the start step. A
// record without a solution or reference lines has nothing to switch to:
// the board keeps its position, its counter and its comment.
void TNewBoardClass::SwitchLine(int code) {
  if (code == ButtonSolution && !board_->HasSolution()) return;
  if ((code == ButtonNextRef || code == ButtonPrevRef) && !board_->HasReferences()) return;
  TButtonContainer* strip = std::exchange(buttons_, nullptr);
  problemMode_ = josekiMode_ = answered_ = false;
  ClearOverlays();
  board_->ResetPosition();
  TQipu& record = board_->Record();
  if (code == ButtonSolution) record.GotoMainSolution();
  else if (code == ButtonNextRef) record.NextRef();
  else if (code == ButtonPrevRef) record.PrevRef();
  else record.GotoMain();
  board_->NumberBase = MainPathNumberBase();
  GotoStart();
  buttons_ = strip;
  ShowStepOnCounter();
  if (code != ButtonRestart) Send(std::string(boardcode::ReferenceLine));
}

// The save dialog of the record store; on OK the header takes the
// dialog's fields (the komi stays) and the record file is written, before
// the store's index names it.
void TNewBoardClass::SaveRecord() {
  TQipu& record = board_->Record();
  Current<RecordDialogs>().Save(record.GetInfo(), [&](std::string_view info, const std::filesystem::path& file) {
    for (std::string* field : {&record.GameDate, &record.White, &record.Black, &record.Remarks, &record.GameName,
                               &record.Commentator, &record.Result}) {
      const std::size_t dollar = gbk::find(info, '$');
      *field = std::string(info.substr(0, dollar));
      info = dollar == std::string_view::npos ? std::string_view() : info.substr(dollar + 1);
    }
    record.Line8Value = 1;
    record.Line9Value = 0;
    record.SaveToFile(file);
  });
}

void TNewBoardClass::PrintRecord() {
  if (!board_) return;
  const std::string text = board_->GetRecordText();
  if (!text.empty()) Current<RecordDialogs>().Print(text);
}

void TNewBoardClass::OpenRecord() {
  const auto chosen = Current<RecordDialogs>().Open();
  if (!chosen) return;
  TButtonContainer* strip = std::exchange(buttons_, nullptr);
  RunShowingErrors([&] { LoadFromFile(*chosen); });
  buttons_ = strip;
  ShowStepOnCounter();
  Send(std::string(boardcode::Caption) + board_->Record().GetInfo());
}

void TNewBoardClass::ButtonCommand(const std::string& message) {
  int code;
  if (!board_ || !message.starts_with("B ") || !TryStrToInt(std::string_view(message).substr(2), code)) return;
  TQipu& record = board_->Record();
  const auto atStart = [&] { return OnMainPath() && record.CurrentPosition() == startStep_; };
  switch (code) {
    case ButtonPrevious:
      Send(std::string(boardcode::StopAutoPlay));
      if (atStart()) break;
      if (ShowsMainLineWithRefs()) {
        board_->Navigate(TStepList::NavBack);
        board_->Navigate(TStepList::NavBack);
      }
      if (!atStart()) board_->Navigate(TStepList::NavBack);
      break;
    case ButtonNext:
      board_->Navigate(TStepList::NavForward);
      Send(std::string(boardcode::StopAutoPlay));
      break;
    case ButtonFirst:
      if (OnMainPath()) {
        GotoStart();
        Send(std::string(boardcode::StopAutoPlay));
        Changed();
        return;
      }
      board_->Navigate(TStepList::NavFirst);
      Send(std::string(boardcode::StopAutoPlay));
      break;
    case ButtonLast:
      board_->Navigate(TStepList::NavLast);
      Send(std::string(boardcode::StopAutoPlay));
      break;
    case ButtonNumbers: SetNumbers(!board_->ShowNumbers()); break;
    case ButtonUndo: board_->Undo(); break;
    case ButtonStudy:
      if (board_->ShowNumbers()) SetNumbers(false);
      board_->NumberBase = record.GetAbsolutePosition() - 1;
      board_->NewVariation();
      SetNumbers(true);
      break;
    case ButtonPass:
      board_->Command("PASS");
      ShowInPane(std::string(board_->LastMoveColour() == stonecolour::Black ? kBlackPass : kWhitePass));
      break;
    case ButtonSave: RunShowingErrors([&] { SaveRecord(); }); break;
    case ButtonPrint: RunShowingErrors([&] { PrintRecord(); }); break;
    case ButtonSolution:
    case ButtonNextRef:
    case ButtonPrevRef:
    case ButtonRestart: SwitchLine(code); break;
    case ButtonSpeed: Send(std::string(boardcode::SpeedMenu)); break;
    case ButtonOpen: OpenRecord(); break;
    // 指定手 does nothing; its button lets go of its highlight, so that it
    // does not look switched on.
    case ButtonChosenMove:
      if (buttons_) buttons_->MouseLeave();
      break;
    default: break;
  }
  Changed();
}
