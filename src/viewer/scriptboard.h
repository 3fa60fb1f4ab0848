#pragma once
// A Go board as page scripts drive it: the board operations behind the
// board method words and CALCRESULT. The board library's page object
// implements it beside PageBoard; an object that does not (a placeholder)
// ignores the board words. Record texts are the record format's text.
#include <string>

#include "viewer/pageboard.h"

class ScriptBoard : public PageBoard {
public:
  // While hidden the board ignores painting and the mouse.
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetReadOnly(bool ReadOnly) = 0;
  // The whole record; its move text only (no header lines).
  virtual std::string GetQipuText() = 0;
  virtual std::string GetQipuBody() = 0;
  // A bare move text that replaces the moves of the loaded line.
  virtual void LoadFromString(const std::string& Moves) = 0;
  virtual void LoadFromFile(const std::string& Path) = 0;
  // A path, "SGFFORMATSGFFORMAT" and a path, or a path, "?" and the header
  // fields joined by "$".
  virtual void SaveToFile(const std::string& Target) = 0;
  virtual void ChangeCommentary(const std::string& Comment) = 0;
  virtual void SetCommentText(const std::string& Text) = 0;
  // "k_point"; a k that is no integer raises a conversion error.
  virtual void DoRemove(const std::string& Text) = 0;
  virtual void ReceiveStep(const std::string& Move) = 0;
  // A move number or a navigation code (-2 to -7).
  virtual void GotoStep(int Step) = 0;
  virtual void ShowCursor() = 0;
  virtual void HideCursor() = 0;
  virtual void GotoRef() = 0;
  virtual void GotoMainSolve() = 0;
  virtual void ToggleAutoPlay() = 0;
  virtual void ToggleNumbers() = 0;
  virtual void PrintOut() = 0;
  virtual void Clear() = 0;
  virtual void ChangeBoardSize(int Lines) = 0;
  virtual void SetBoardType(int Type) = 0;
  virtual void SetOutDraw(bool OutDraw) = 0;
  // Three characters per mark: the mark, the column and the row letter.
  virtual void AddGraph(const std::string& Marks) = 0;
  // The black and the white territory count, "B W"; empty without a board.
  virtual std::string CalcResult() = 0;
};
