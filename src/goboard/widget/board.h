#pragma once
// The Go board of pages. It owns one game record, the rules engine and the
// move-number grid, and paints the current position into a picture of its
// own; it has no window. The host draws the picture where it wants
// (DrawTo), hands it the pointer (MouseMove, Click), drives it with short
// text commands (Command) and hears from it through OnMessage; OnRedraw
// tells the host that the picture changed.
//
// A host creates the board empty, sets the line count and then the width:
//   TBoard board;
//   board.OnMessage = [&](std::string& msg) { ... };
//   board.SetBoardSize(19);
//   board.SetWidth(361);
//   board.LoadFromStream(stream);   // or LoadMoves, LoadFromFile
//   board.Navigate(1);              // replay up to a move and repaint
//   board.DrawTo(canvas, x, y);
//
// Points. A point text is a column letter (A to V without I) and the row
// counted from the bottom, as "D4"; the record form writes the row as a
// letter too ("DD"). PointToPixel alone reads a numeric row from the top,
// as the labels on the left margin count.
//
// Commands (Command): "ERROR" (exactly: the host refused a proposal),
// "FUPAN " + a number or a number and an argument, or a move text: "PASS",
// "HANDICAP n", "WAIT", "BWAIT", "WWAIT", "XWAIT" or a point as "D4".
//
// Messages (OnMessage): "NWS 1" / "NWS 2" (colour to move after a move);
// "22 B n" / "22 W n" (captured totals); "3 position count" (the record
// moved); "LD white$black$result$" (a record file was read); after
// navigation one of "STPC ", "DTPC ", "VARC ", "COMC ", "GRA " with the
// current move's stored text, or "NOVAR "; "UNDOBACK", "GOBACK", "NEXTBACK"
// (a variation was left; sent after the next navigation or undo);
// "NORMAL" and "INTOR" before a clicked move; proposals "C " + point or
// "C fupan 22 " + point; counting "REM code" + "C tizi point" and
// "REC code" + "C tundo point"; refusals "E 此处不能走棋", "E3 此处不能走棋！",
// "E7 i", "E8 i".
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "base/geometry.h"
#include "goboard/record/qipu.h"
#include "goboard/rules/grid.h"
#include "goboard/rules/positionhistory.h"
#include "goboard/widget/pointtext.h"

class TBitmap;
class TCanvas;
class TRealBoard;
class TSingalBoard;
class TStream;

// The last move of the active path of a line: its current move, or the move
// before a variation that stands before its first move; null when none.
const TSingleStep* LastPathStep(const TStepList& line);

class TBoard {
public:
  // Play modes: what a click does.
  enum : std::uint8_t {
    ModeLocal = 0,             // plays the colour to move
    ModeReadOnly = 1,          // nothing
    ModeBlackProposes = 2,     // proposes to the host on black's turn
    ModeWhiteProposes = 3,     // proposes to the host on white's turn
    ModePropose = 4,           // proposes the colour to move
    ModeCounting = 5,          // lifts dead groups and puts them back
    ModeLocalHandicap = 6,     // as 0, a handicap counts in the numbers
    ModeReview = 7,            // "INTOR", then plays
    ModeNoClicksHandicap = 8,  // nothing, a handicap counts in the numbers
    ModeNoClicks = 9,          // nothing
    ModePlaceOnly = 10,        // only stones placed with PlaceAtHover
    ModeProposeFupan = 11,     // as 4, written "C fupan 22 " + point
  };
  // Counting sides (LiftSide), set from the proposing modes: only black or
  // only white groups are lifted.
  enum : std::uint8_t { LiftBlackOnly = ModeBlackProposes, LiftWhiteOnly = ModeWhiteProposes };
  // What playing a move text gives besides the record's row codes.
  enum : int { CodeEmpty = 254, CodeRefused = 255 };

  struct TTerritory {
    int Black = 0;
    int White = 0;
  };

  TBoard();
  ~TBoard();
  TBoard(const TBoard&) = delete;
  TBoard& operator=(const TBoard&) = delete;

  // Geometry and look. Every setter that changes what the picture shows
  // draws it again.
  int Width() const { return width_; }
  // Values of 0 and below make a 10-pixel board.
  void SetWidth(int pixels);
  int Size() const { return size_; }
  // 1 to 21 lines; other counts are refused (false). A new count empties
  // the record and the position.
  bool SetBoardSize(int lines);
  int Step() const { return step_; }
  int Offset() const { return offset_; }
  bool ShowAxis() const { return showAxis_; }
  void SetShowAxis(bool on);
  bool ShowCursor() const { return showCursor_; }
  void SetShowCursor(bool on);
  bool ShowNumbers() const { return showNumbers_; }
  void SetShowNumbers(bool on);
  // The move number the stone at a point (1-based) shows; 0 for none.
  int ShownNumber(int column, int row) const;
  std::uint8_t BackgroundStyle() const { return backgroundStyle_; }
  void SetBackgroundStyle(std::uint8_t style);
  // 0 flat stones, 1 shaded stones.
  std::uint8_t StoneStyle() const { return stoneStyle_; }
  void SetStoneStyle(std::uint8_t style);
  TColor BoardColor() const { return boardColor_; }
  void SetBoardColor(TColor colour);
  // The device pixels a pixel of the screen the picture is shown on
  // (TBitmap::PixelRatio): the pictures are drawn again at that
  // resolution, their size in pixels stays.
  double PixelRatio() const;
  void SetPixelRatio(double ratio);

  // Stones of each colour captured or lifted; a change is reported.
  int BlackCaptured() const { return blackCaptured_; }
  void SetBlackCaptured(int count);
  int WhiteCaptured() const { return whiteCaptured_; }
  void SetWhiteCaptured(int count);

  // Play state that the host sets.
  bool ConfirmClick = true;  // a move needs a second click on its point
  std::uint8_t Mode = ModeLocal;
  std::uint8_t LiftSide = 9;    // counting: which side may be lifted, all when neither
  int NumberBase = 0;           // subtracted from every shown move number
  bool AwaitingHost = false;    // a proposal waits for the next Command
  std::uint8_t WaitColour = 0;  // colour forced by "BWAIT" / "WWAIT"
  std::uint8_t ColourOnce = 0;  // colour of the next move only
  int X = 0, Y = 0;             // where the host draws the picture
  std::string SelectedPoint;    // first click of a confirmed move
  std::string PendingNotice;    // "UNDOBACK", "GOBACK" or "NEXTBACK"

  TSendOut OnMessage;
  // The picture changed; x and y are the board's X and Y.
  std::function<void(int x, int y, const TBitmap& image)> OnRedraw;

  // Pictures made only when first shown: a page may make thousands of
  // boards and show a few, and each picture is several passes over all its
  // pixels, and holds them. Until MakePictures the board keeps its state
  // and draws nothing, holding no pixels.
  void DrawWhenShown();
  // The passes over the board's pixels that making its pictures costs (the
  // pictures cleared, the background drawn and copied, the stones).
  static constexpr std::int64_t kPassesToMake = 4;
  // Makes the pictures put off by DrawWhenShown, counting kPassesToMake
  // times the board's pixels against the draw budget in use: false, making
  // nothing, when they do not fit. True when the pictures are made.
  bool MakePictures();
  // The side of a stone's picture, whether or not it is made.
  int StoneSide() const { return StoneHalf() * 2; }

  // The picture and what it is made of.
  const TBitmap& Image() const { return *image_; }
  const TBitmap& Background() const { return *background_; }
  const TBitmap& BlackStone() const { return *blackStone_; }
  const TBitmap& WhiteStone() const { return *whiteStone_; }
  // The stone colour last drawn on each point.
  const TSqureBoard& ShownGrid() const { return shownGrid_; }
  // Grid, labels and star points, without stones; nothing without lines.
  void DrawBackground();
  // Draws the position; no OnRedraw.
  void Repaint();
  void DrawTo(TCanvas& canvas, int x, int y) const;
  // An empty position (the record stays) / and an empty record.
  void ResetPosition();
  void ClearAll();

  // The pointer at a pixel of the host: HoverPoint is the point under it
  // ("D4"), or empty.
  void MouseMove(int x, int y);
  const std::string& HoverPoint() const { return hoverPoint_; }
  // Top-left corner of the stone square of "Q16" (row from the top) or
  // "QP" (row letter, from the bottom); (0, 0) for an empty text or a point
  // off the board.
  TPoint PointToPixel(std::string_view point) const;
  // The point of the last move shown (the current move, or the move before
  // a variation not yet begun); (0, 0) when there is none or it puts no
  // single stone.
  TBoardPoint GetLastMovePoint() const;
  // The rules grid as Size x Size digits 0, 1, 2, the bottom row first.
  std::string PositionText() const;

  TQipu& Record() { return record_; }
  const TQipu& Record() const { return record_; }
  // Null while the board has no lines.
  TRealBoard* Rules() { return rules_.get(); }
  const TSingalBoard* Numbers() const { return numbers_.get(); }
  // The positions after each move of the active path up to the current move.
  const TPositionHistory& Positions() const { return positions_; }

  // Record access. Reading errors throw (EConvertError, EStreamError) and
  // keep what was read.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::filesystem::path& file);
  void LoadMoves(std::string_view text);
  std::string GetRecordText();
  std::string GetRecordBody();
  void WriteRecordToStream(TStream& stream);
  // "SGFFORMATSGFFORMAT" + name exports SGF; name + "?" + eight "$"-ended
  // header fields sets the header, then writes the record; a name alone
  // writes the record. Names are record files of the page file rule
  // (pagefiles::RecordFile); false when refused or nothing was written.
  bool SaveToFile(std::string_view target);
  void AddMarks(std::string_view text);
  std::string GetMarks() const;
  void SetComment(std::string text);
  void EnterVariation(int n);
  bool NewVariation();
  void LeaveVariation();
  void DropVariation();
  int LastMoveColour() const { return record_.LastColour(); }
  bool HasReferences() const { return record_.RefCount > 0; }
  bool HasSolution() const { return !record_.SolutionText.empty(); }

  // The protocol with the host.
  void Command(std::string_view text);
  void PlayMove(std::string_view text);
  // The record's navigation codes; -1 replays the current move again. A
  // step forward from the position that the path up to the current move
  // gives lays only the move that follows, and a step back from it takes
  // back only the last move.
  void Navigate(int code);
  void Undo();
  // Whether a proposed move would stand; nothing is played.
  bool CheckMove(std::string_view text);
  // A click at HoverPoint, by Mode.
  void Click();
  // Territory of each colour; in counting mode the picture shows it.
  TTerritory CountTerritory();
  // 0 puts every lifted group back, 1 lifts the group at the point, 2 puts
  // back the lifted group holding it (point in the record form "DD").
  void DoRemove(int kind, std::string_view point);
  // Sets a stone of `colour` at the hover point as an extra stone of the
  // current move (modes 0 and 10).
  void PlaceAtHover(int colour);

  // The rules engine's and the record's events.
  void HandleRuleMessage(std::string& text);
  void HandleRecordMessage(std::string& text);

private:
  struct TPlayed {
    int Column = 0;  // 1-based, or the handicap count
    int Row = CodeEmpty;
    int Colour = 0;
    bool Stands() const { return Row != CodeEmpty && Row != CodeRefused; }
  };
  // A move as the host writes it ("D4", "PASS", "HANDICAP n", the waiting
  // entries), read once and then tested, played or stored.
  struct HostMove {
    enum Kind { None, Pass, Handicap, Wait, XWait, Stone, Unreadable };
    Kind Is = None;
    int Column = 0;  // 1-based, or the handicap count
    int Row = 0;     // 1-based
    int Colour = 0;  // the colour a "BWAIT" or "WWAIT" names
    // That colour only when written exactly so: it is what later moves of
    // a variation wait for.
    int ExactWaitColour = 0;
  };

  // Geometry and pictures (board_paint.cpp).
  void ComputeGeometry();
  int StoneHalf() const;
  TPoint Centre(int column, int row) const;
  void MakeStoneBitmaps();
  void RenderStones();
  void RestoreBackground();
  void DrawStones(const TSqureBoard* territory);
  void DrawStone(int column, int row, int colour);
  int NumberFontSize(TCanvas& canvas, int digits);
  void DrawNumber(int column, int row, int colour, bool last);
  void DrawTerritoryMark(int column, int row, int code);
  void RestoreSquare(int column, int row, int half);
  void XorBox(TBoardPoint point, int a, TColor colour, bool filled);
  void EraseLastMoveMarker();
  void DrawLastMoveMarker();
  void ShowSelection(std::string_view point);
  void Rebuild(bool redraw);
  void SyncShownGrid();
  void Redraw();

  // Moves (board_play.cpp).
  std::string Send(std::string text);
  void SendPendingNotice();
  bool HandicapUncounted() const;
  int MoveNumber(int index) const;
  HostMove ReadMove(std::string_view text) const;
  TPlayed PlayOnRules(const HostMove& move, int number);
  bool TestMove(const HostMove& move);
  void VariationRoad(const HostMove& move);
  void MainRoad(const HostMove& move);
  void AppendAtEnd(const HostMove& move);
  void ReplayPath();
  void LayStep(const TSingleStep& step);
  void UnlayStep();
  bool StepForward();
  bool StepBack();
  void ResetRules();
  void Report();
  void SetCapturedQuietly(int black, int white);

  // Clicks and counting (board_click.cpp).
  void ClickAction(TBoardPoint point, bool confirmed);
  int LiftGroup(TBoardPoint point);
  int RestoreGroup(TBoardPoint point);
  void CountLifted(int code, int sign);

  int width_ = 0;
  int size_ = 0;
  int step_ = 0;
  int offset_ = 0;
  bool showAxis_ = true;
  bool showCursor_ = true;
  bool showNumbers_ = false;
  std::uint8_t backgroundStyle_ = 0;
  std::uint8_t stoneStyle_ = 0;
  TColor boardColor_ = clYellow;
  int blackCaptured_ = 0;
  int whiteCaptured_ = 0;

  std::unique_ptr<TBitmap> image_;
  std::unique_ptr<TBitmap> background_;
  std::unique_ptr<TBitmap> blackStone_;
  std::unique_ptr<TBitmap> whiteStone_;
  TSqureBoard shownGrid_;
  TBoardPoint marker_;           // last-move marker on the picture
  bool markerIsNumber_ = false;  // the marker is the stone's number in red
  // Font sizes of move numbers by their digits, for the present stone
  // size; 0 until measured.
  static constexpr int kMaxNumberDigits = 4;
  std::array<int, kMaxNumberDigits> numberFontSizes_{};
  std::string selectionShown_;  // point of the selection marker on the picture
  bool selected_ = false;       // a first click waits for its confirmation
  bool unmade_ = false;         // DrawWhenShown: no pictures until MakePictures
  bool drawSelection_ = false;  // the next repaint draws the selection only
  bool fullRepaint_ = false;    // the next repaint starts from the background
  bool overlayShown_ = false;   // the picture holds the territory marks
  std::string hoverPoint_;

  TQipu record_;
  std::unique_ptr<TRealBoard> rules_;
  std::unique_ptr<TSingalBoard> numbers_;
  TPositionHistory positions_;

  // What laying a move of the path changed besides the stones, which the
  // position history keeps: one entry for each entry of the history while
  // the path was laid move by move, so that a step back puts it back.
  struct TLaidStep {
    int Column = -1, Row = -1;  // the point the move numbered, 0-based; -1 for none
    int FormerNumber = 0;       // the number the point showed before
    int NextColour = 0;         // and what the board held before the move
    int BlackCaptured = 0, WhiteCaptured = 0;
  };
  std::vector<TLaidStep> laidSteps_;

  // Where the active path ended when the engine, the move numbers, the
  // position history and the capture counts were last made by laying it,
  // and what they held then. While they still hold it, a step forward lays
  // the one move that follows instead of the whole path again: the same
  // position, at the cost of one move, and a step back takes back the
  // last move alone. Any notice of the record forgets it, and so does any
  // change of what it holds.
  struct TPathLaid {
    const TStepList* Line = nullptr;  // the innermost line of the path
    int Position = 0;                 // and its position
    std::uint64_t Hash = 0;
    int Moves = 0;  // entries of the position history
    int NextColour = 0;
    int BlackCaptured = 0, WhiteCaptured = 0;
    bool HandicapUncounted = false;
    bool operator==(const TPathLaid&) const = default;
  };
  TPathLaid PathLaidNow() const;
  std::optional<TPathLaid> pathLaid_;
};
