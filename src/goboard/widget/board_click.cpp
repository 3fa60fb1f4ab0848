// TBoard: clicks by play mode, placing stones, lifting dead groups and
// counting territory.
#include <utility>

#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/rowcodes.h"
#include "goboard/rules/stonecolour.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "goboard/widget/refusals.h"

void TBoard::Click() {
  if (AwaitingHost || !rules_) return;
  if (Mode == ModeReview) {
    const TSingleStep* shown = LastPathStep(record_);
    if (!shown || shown->VariationCount() > 0) return;
  }
  const auto point = ReadPointText(hoverPoint_, size_);
  if (!point || Mode == ModeReadOnly || Mode == ModeNoClicksHandicap) return;
  const int lastColour = record_.LastColour();
  if ((Mode == ModeBlackProposes && lastColour == stonecolour::Black) ||
      (Mode == ModeWhiteProposes && lastColour != stonecolour::Black))
    return;

  const bool local = Mode == ModeLocal || Mode == ModeLocalHandicap || Mode == ModeReview;
  const bool viaHost = (Mode >= ModeBlackProposes && Mode <= ModeCounting) || Mode == ModeProposeFupan;
  if (!local && !viaHost) return;
  if (record_.Position() < record_.Count() && !std::as_const(record_).ActiveLine() && Mode != ModeReview) return;
  const int stone = rules_->Stone(point->Column - 1, point->Row - 1);
  if (stone != stonecolour::None) {
    if (Mode != ModeCounting) {
      // A move played here would be refused: the host hears why.
      if (local) Send(std::string(refusal::Occupied));
      return;
    }
    if ((LiftSide == LiftBlackOnly && stone == stonecolour::White) ||
        (LiftSide == LiftWhiteOnly && stone == stonecolour::Black))
      return;
  }

  if (!ConfirmClick) return ClickAction(*point, false);
  if (!selected_ || SelectedPoint != hoverPoint_) {
    SelectedPoint = hoverPoint_;
    drawSelection_ = true;
    Repaint();
    Redraw();
    selected_ = true;
    return;
  }
  selected_ = false;
  ClickAction(*point, true);
}

void TBoard::ClickAction(TBoardPoint point, bool confirmed) {
  const std::string letters = RecordLetters(point);
  if (Mode == ModeCounting) {
    if (rules_->Stone(point.Column - 1, point.Row - 1) != 0) {
      const int code = LiftGroup(point);
      Send("REM " + IntToStr(code));
      Send("C tizi " + letters);
      return;
    }
    // Only a lifted group of a side that may be lifted is put back.
    const int lifted = rules_->LiftedGroupCode(PointText(point));
    const bool black = lifted > TRealBoard::BlackGroup;
    if (lifted == 0 || (black && LiftSide == LiftWhiteOnly) || (!black && LiftSide == LiftBlackOnly)) return;
    const int code = RestoreGroup(point);
    Send("REC " + IntToStr(code));
    Send("C tundo " + letters);
    return;
  }
  if (Mode == ModeLocal || Mode == ModeLocalHandicap || Mode == ModeReview) {
    if (Mode == ModeReview) Send("INTOR");
    if (!confirmed) Send("NORMAL");
    return PlayMove(PointText(point));
  }
  if (!CheckMove(PointText(point))) return;
  // Set before the host hears of it: a host may answer at once.
  AwaitingHost = true;
  Send((Mode == ModeProposeFupan ? "C fupan 22 " : std::string(boardcode::Coordinate)) + letters);
}

void TBoard::CountLifted(int code, int sign) {
  if (code > TRealBoard::BlackGroup) SetBlackCaptured(blackCaptured_ + sign * (code - TRealBoard::BlackGroup));
  else SetWhiteCaptured(whiteCaptured_ + sign * code);
}

int TBoard::LiftGroup(TBoardPoint point) {
  const int code = rules_->LiftGroup(point.Column - 1, point.Row - 1);
  if (code == 0) return 0;
  CountLifted(code, 1);
  Repaint();
  Redraw();
  return code;
}

int TBoard::RestoreGroup(TBoardPoint point) {
  const int code = rules_->RestoreGroupAt(PointText(point));
  if (code == 0) return 0;
  CountLifted(code, -1);
  Repaint();
  Redraw();
  return code;
}

void TBoard::DoRemove(int kind, std::string_view point) {
  if (!rules_) return;
  if (kind == 0) {
    const std::string counts = rules_->RestoreAll();
    const std::size_t dollar = counts.find('$');
    if (dollar == std::string::npos) return;
    SetBlackCaptured(blackCaptured_ - StrToIntDef(counts.substr(0, dollar), 0));
    SetWhiteCaptured(whiteCaptured_ - StrToIntDef(counts.substr(dollar + 1), 0));
    Repaint();
    Redraw();
    return;
  }
  const auto at = ReadRecordLetters(point, size_);
  if (!at) return;
  if (kind == 1) LiftGroup(*at);
  else if (kind == 2) RestoreGroup(*at);
}

TBoard::TTerritory TBoard::CountTerritory() {
  TTerritory counts;
  if (!rules_) return counts;
  TSqureBoard grid;
  rules_->CountTerritory(grid, counts.Black, counts.White);
  Repaint();
  Redraw();
  fullRepaint_ = true;
  return counts;
}

// The stone belongs to the current move, which must be the last of its
// line and a stone move: the record keeps extra stones only there.
void TBoard::PlaceAtHover(int colour) {
  if (!rules_ || (Mode != ModeLocal && Mode != ModePlaceOnly) ||
      (colour != stonecolour::Black && colour != stonecolour::White))
    return;
  const auto point = ReadPointText(hoverPoint_, size_);
  if (!point || rules_->Stone(point->Column - 1, point->Row - 1) != 0) return;
  const TStepList& line = record_.DeepestLine();
  if (line.Count() == 0 || line.Position() != line.Count() || !line.StepAt(line.Count()).IsStone()) return;
  if (!rules_->Play(point->Column - 1, point->Row - 1, colour, true)) return;
  record_.AddExtraStone(point->Column, point->Row, colour);
  positions_.ReplaceLast(*rules_);
  Repaint();
  Redraw();
}
