/*
 * Applies a page's board settings to a board in a fixed order, setting only what the settings
 * hold.
 */
#include "pageobjects/board/boardsetup.h"

#include "pageobjects/board/xmlboard.h"
#include "platform/controls/popupmenu.h"
#include "platform/timer.h"

void ApplyBoardSettings(TXMLBoard& Board, BoardSettings& Settings) {
  Board.SetAutoPlayTimer(std::move(Settings.AutoPlayTimer));
  Board.SetSpeedMenu(std::move(Settings.SpeedMenu));
  // Read-only comes first, so the board stays read-only unless Settings.ReadOnly turns it off.
  Board.SetReadOnly(true);
  if (Settings.XDir) Board.SetXDir(*Settings.XDir);
  if (Settings.YDir) Board.SetYDir(*Settings.YDir);
  if (Settings.XPercent) Board.SetXPercent(*Settings.XPercent);
  if (Settings.YPercent) Board.SetYPercent(*Settings.YPercent);
  if (Settings.ShowAxis) Board.SetShowAxis(*Settings.ShowAxis);
  if (Settings.ReadOnly) Board.SetReadOnly(*Settings.ReadOnly);
  if (Settings.Color) Board.SetBoardColor(*Settings.Color);
  if (Settings.XType) Board.SetXType(*Settings.XType);
  // The start step is always set, and it follows the view and colour settings.
  Board.SetStartStep(Settings.Start);
  if (!Settings.Comment.empty()) Board.SetCommentText(Settings.Comment);
}
