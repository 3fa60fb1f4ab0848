#pragma once
// The board object of pages: the page object behind the BOARDSHOW tag and
// the board field of forms. It holds one page board with, to its right, a
// comment pane above a button strip (panel layouts 1, 2, 4, 5 and 6;
// layout 3 has the board alone); routes the page's mouse to them; paints
// them on the page canvas; runs the autoplay timer and the speed menu; and
// turns the page board's messages into messages to the page.
//
// How a page sets it up, in this order: OnImageRequest, Name, SetCanvas,
// SetLeft, SetTop, OnSendOut, SetWidth (361 for a tag width of 0; form
// fields keep theirs), SetHeight, SetAutoPlayTimer (a disabled 500 ms
// timer), SetSpeedMenu (items "很快", "快", "慢", "很慢"), OnGetScrollOffset,
// SetReadOnly(true); then from the tag's attributes SetXDir, SetYDir,
// SetXPercent, SetYPercent, SetShowAxis (SHOWAXIS is "YES"), SetReadOnly
// (READONLY is "YES"), SetBoardColor, SetXType and SetStartStep (START, 1
// when absent); then the record (LoadFromStream).
//
// Messages to the page (OnSendOut): "3 n" (the move shown), "4 n" (moves
// of the main line, after each load), "COMMENT " + Name + "_" + text,
// "PLAYSOUND " + name (the page answers with the sound's length in
// milliseconds, or an empty text), "C ..." and "22 ..." from the board,
// "NETWORK ...".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/pagerights.h"
#include "script/values/textbudget.h"
#include "viewer/objects/pageboard.h"

class TBesideBoard;
class TBitmap;
class TBoard;
class TButtonContainer;
class TCanvas;
class TNewBoardClass;
class TPopupMenu;
class TQipu;
class TStream;
class TTimer;

class TXMLBoard : public PageBoard {
public:
  // The panel layout without strip and pane.
  static constexpr int kBoardAlone = 3;

  TXMLBoard();
  ~TXMLBoard() override;
  TXMLBoard(const TXMLBoard&) = delete;
  TXMLBoard& operator=(const TXMLBoard&) = delete;

  // Set by the page right after creation.
  TGetImage OnImageRequest;
  std::string Name;
  TSendOut OnSendOut;
  std::function<void(int& offset)> OnGetScrollOffset;

  // The page object.
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetLeft(int Left) override { left_ = Left; }
  void SetTop(int Top) override { top_ = Top; }
  // Lays the object out: 0 counts as 10; with a panel, 180 pixels of the
  // width go to the strip and the pane. The height becomes the view's.
  void SetWidth(int Width) override;
  bool Visible() const override { return visible_; }
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  bool Holds(int X, int Y) const override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void AfterMouseDown() override {}
  void LoadFromStream(TMemoryStream& Stream) override;
  void WriteRecordToStream(TMemoryStream& Stream) override;
  std::string CallMethod(std::string_view Method, std::string_view Argument) override;

  // Set-up by the page.
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetCanvas(TCanvas* canvas) { canvas_ = canvas; }
  // Kept only when no height is set or it is larger.
  void SetHeight(int height);
  int XType() const { return xType_; }
  void SetXType(int type);
  int StartStep() const { return startStep_; }
  void SetStartStep(int step);
  // 1 to 100; other values count as 100.
  void SetXPercent(int percent);
  void SetYPercent(int percent);
  void SetXDir(int dir);
  void SetYDir(int dir);
  void SetShowAxis(bool on);
  // A colour name or number, "#" read as "$"; anything else throws
  // EConvertError.
  void SetBoardColor(std::string_view text);
  // The object takes over the timer and the menu.
  void SetAutoPlayTimer(std::unique_ptr<TTimer> timer);
  void SetSpeedMenu(std::unique_ptr<TPopupMenu> menu);
  void SetVisible(bool on) { visible_ = on; }
  bool ReadOnly() const;
  void SetReadOnly(bool on);

  // The script methods.
  void GotoStep(int n);
  void DoRemove(std::string_view text);
  std::string CalcResult();
  void ReceiveStep(std::string_view text);
  void PrintOut();
  void ToggleNumbers();
  void GotoMainSolve();
  void GotoRef();
  void ShowCursor();
  void HideCursor();
  void ToggleAutoPlay();
  void SetCommentText(std::string_view text) override;
  void ChangeCommentary(std::string_view text);
  void ChangeBoardSize(int lines);
  int BoardType() const { return boardType_; }
  void SetBoardType(int type);
  void SetOutDraw(bool on);
  void AddGraph(std::string_view marks);
  void Clear();
  void LoadFromString(std::string_view moves);
  // A record file by the path rule: a bare name below "data\"; a name
  // beginning with "data\", "system\" or "cache\" below that folder (the
  // install folder's path in front is taken off). Other names load nothing.
  void LoadFromFile(std::string_view name);
  bool SaveToFile(std::string_view target);
  std::string GetQipuText();
  std::string GetQipuBody();

  // The parts, for the owner.
  TNewBoardClass& NewBoard() const { return *pageBoard_; }
  TButtonContainer* Buttons() const { return strip_.get(); }
  TBesideBoard* CommentPane() const { return pane_.get(); }
  TTimer* AutoPlayTimer() const { return timer_.get(); }
  TPopupMenu* SpeedMenu() const { return menu_.get(); }

  // The page board's messages, the timer's tick and the menu's choices.
  void BoardMessage(std::string& message);
  void AutoPlayTick();
  void SpeedMenuClick(const std::string& caption);
  // A new bitmap that the page fills with the named picture.
  std::unique_ptr<TBitmap> RequestImage(const std::string& name);

private:
  TBoard* Board() const;
  bool HasPanel() const { return xType_ != kBoardAlone; }
  int BoardPixels() const;
  void BuildPanel();
  void PlacePanel();
  void LayOut();
  template <class Load>
  void Loading(Load&& load);
  // The bytes a record holds: its moves, variations, texts and header.
  static std::int64_t RecordBytes(const TQipu& Record);
  void PaintParts(int x, int y, TCanvas& canvas);
  // Pixels of the object, the most one of its paints goes over.
  std::int64_t Area() const;
  template <class Part>
  void PaintSelf(Part&& part);
  void PaintButtons();
  void PaintBoard();
  void PaintComment();
  bool InsideStrip(int X, int Y) const;
  bool InsideBoard(int X, int Y) const;
  void SendToPage(std::string& message);
  void StopTimer();
  void RestartTimer(int ms);
  void PlaySound(std::string& message);

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  int boardType_ = 0;
  int xPercent_ = 100;
  int yPercent_ = 100;
  int xDir_ = 0;
  int yDir_ = 0;
  int xType_ = 0;
  int startStep_ = 1;
  bool visible_ = true;
  // The reader's status bar shows why a move was refused.
  bool refusalShown_ = false;
  TCanvas* canvas_ = nullptr;
  std::unique_ptr<TButtonContainer> strip_;
  std::unique_ptr<TBesideBoard> pane_;
  // The record loaded, in the scripts' text budget.
  TextLease recordHeld_;
  // Freed before the strip and the pane that it uses.
  std::unique_ptr<TNewBoardClass> pageBoard_;
  // What the autoplay's steps, and the page events they raise, may do: no
  // more than where it was started last.
  StartedRights autoPlayRights_;
  // Freed first: no tick or menu choice reaches a half-freed object.
  std::unique_ptr<TTimer> timer_;
  std::unique_ptr<TPopupMenu> menu_;
};
