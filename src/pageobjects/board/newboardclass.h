#pragma once
// The interactive board of a page. It wraps one board widget (TBoard) and
// shows only part of it when a page asks for a corner or side view; draws
// overlays on it (variation labels "V1".."V10", marks of the current move,
// rings on joseki continuations); turns the board's navigation reports into
// comment text for the comment pane; runs the two kinds of exercise books
// hold (problems, whose answers a WAIT entry lists, and joseki, whose
// continuations an XWAIT entry lists); and carries out the commands of the
// button strip. Its owner (the page's board object) places it, routes the
// mouse to it, paints it and hears its messages.
//
// Coordinates: the board area lies at (Left, Top) inside the owner; mouse
// positions come relative to the owner. The view shows ViewWidth x
// ViewHeight pixels of the whole board (BoardPixels a side), shifted by
// the board's X and Y.
//
// Messages to the owner (OnMessage): "3 n" (the move shown, counted from
// the start step), "COMMENT " + text, "STOP", "REF", "POPUP", "AUTOPLAY",
// "PLAYSOUND " + name, "SETCAP " + header info; the board's "C ..." and
// "22 ..." pass through.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "platform/mouse.h"

class TBesideBoard;
class TBitmap;
class TBoard;
class TButtonContainer;
class TCanvas;
class TStream;

// An overlay on the view: a variation label or a mark, boxed on the stone
// square of its point.
struct VariationLabel {
  std::string Point;  // up to 4 characters
  int X = 0;          // pixels in the view, the board's shift included
  int Y = 0;
  int Width = 0;
  int Height = 0;
  std::string Text;  // up to 4 characters: the label or the mark kind
  bool Visible = false;
};

class TNewBoardClass {
public:
  static constexpr int MaxLabels = 10;
  static constexpr int MaxMarks = 362;
  static constexpr int MaxPoints = 362;
  // The exercise entry that accepts any point.
  static constexpr std::string_view kAnyPoint = "WW";

  TNewBoardClass();
  ~TNewBoardClass();
  TNewBoardClass(const TNewBoardClass&) = delete;
  TNewBoardClass& operator=(const TNewBoardClass&) = delete;

  // The picture changed; the owner repaints the board.
  std::function<void()> OnChanged;
  TSendOut OnMessage;
  // A new bitmap for a named picture, or none.
  std::function<std::unique_ptr<TBitmap>(const std::string& name)> OnGetImage;
  // Clicks on the board do not play.
  bool ReadOnly = false;
  // Marks are drawn from the pictures "spec_" + kind + "_.bmp".
  bool OutsideMarks = false;

  // Geometry (see above). A direction other than 0 and 1 leaves that
  // axis's shift and view size as they are.
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int value) { left_ = value; }
  void SetTop(int value) { top_ = value; }
  int ViewWidth() const { return viewWidth_; }
  int ViewHeight() const { return viewHeight_; }
  int BoardPixels() const { return boardPixels_; }
  void SetBoardPixels(int pixels);
  void SetXDir(int value);
  void SetYDir(int value);
  void SetXPercent(int value);
  void SetYPercent(int value);

  // Makes the board on first use (later calls change only its lines).
  void EnsureBoard(int lines);
  // Null until EnsureBoard; every operation below needs it.
  TBoard* Board() const { return board_.get(); }

  // The strip whose clicks arrive here and whose first button shows the
  // move number, and the comment pane; both the owner's, null to detach.
  TButtonContainer* Buttons() const { return buttons_; }
  void SetButtons(TButtonContainer* strip);
  void SetCommentPane(TBesideBoard* pane) { pane_ = pane; }

  // The move shown after loading and by the first-move button.
  int StartStep() const { return startStep_; }
  void SetStartStep(int step);
  // From the board's last position report.
  int CurrentStep() const { return currentStep_; }
  int StepCount() const { return stepCount_; }
  bool ProblemMode() const { return problemMode_; }
  bool JosekiMode() const { return josekiMode_; }
  const std::array<VariationLabel, MaxLabels>& Labels() const { return labels_; }
  const std::array<VariationLabel, MaxMarks>& Marks() const { return marks_; }
  const std::array<std::string, MaxPoints>& ProblemPoints() const { return problemPoints_; }
  const std::array<std::string, MaxPoints>& JosekiPoints() const { return josekiPoints_; }

  // Draws the view with its overlays at (x + Left, y + Top).
  void PaintTo(int x, int y, TCanvas& canvas);

  // Pointer positions relative to the owner.
  void MouseMove(int x, int y);
  void MouseDown(int x, int y);
  void Click(TMouseButton button, TShiftState shift, int x, int y);

  // The strip's "B " + code.
  void ButtonCommand(const std::string& message);
  // Prints the whole record through the record printer (the print button
  // and the PRINTOUT script method); an empty record prints nothing.
  void PrintRecord();
  // The board's messages.
  void BoardEvent(std::string& message);

  // Each empties the overlays, loads, goes to the start step (a move text:
  // replays it to its last move) and fires OnChanged. A reading error
  // throws after that, with what was read loaded.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::filesystem::path& file);
  void LoadMoves(std::string_view text);
  // Empties the overlays; a count of 0, the present one or one outside
  // 1..21 changes nothing else.
  void SetBoardSize(int lines);
  // Leave the exercises and show the main solution / the next reference
  // line from the start step.
  void GotoMainSolve();
  void GotoNextRef();
  // Empties the labels, the marks and both exercise lists.
  void ClearOverlays();
  // The marks of the current move, from the record.
  void RebuildMarks();

private:
  enum class PointList { Problem, Joseki, Labels };

  // Geometry and painting (newboardclass_paint.cpp).
  void ComputeView();
  void PlaceOverlay(VariationLabel& overlay, const std::string& point) const;
  void DrawMark(TCanvas& canvas, const VariationLabel& overlay) const;
  int StoneUnder(const VariationLabel& overlay) const;
  void DrawTextMark(TCanvas& canvas, const VariationLabel& overlay) const;
  void DrawMarkBitmap(TCanvas& canvas, const VariationLabel& overlay) const;
  void DrawJosekiRing(TCanvas& canvas, const std::string& point) const;

  // Comments, marks and exercise lists (newboardclass_comment.cpp).
  void ShowComment(std::string_view text);
  std::string DecodeComment(std::string_view comment);
  void LoadMarks(std::string_view text);
  void ReadMarkTriples(std::string_view triples);
  void LoadPointList(std::string_view report, PointList list);
  void HideOverlays();
  void ClearPane();
  void ShowInPane(const std::string& text);
  void PlayAnswer(std::string_view feedback, const std::function<void()>& play);

  // Clicks and buttons (newboardclass_input.cpp).
  bool ExerciseClick();
  void JosekiClick(const std::string& letters);
  void ProblemClick(const std::string& letters);
  bool LabelClick(int x, int y);
  void EnterVariationNumbered(int n);
  void StepForwardWhileMovesLeft(int steps);
  void SwitchLine(int code);
  void SaveRecord();
  void OpenRecord();

  // Reports and loading (newboardclass.cpp).
  void PositionReport(std::string_view rest);
  std::string CounterText(int position) const;
  void ShowStepOnCounter();
  void LeftVariation(bool renumberAlways);
  bool OnMainPath() const;
  bool ShowsMainLineWithRefs() const;
  // The numbering base of the main path: the start step's move reads 1, as
  // the counter shows it.
  int MainPathNumberBase() const { return startStep_ - 1; }
  void GotoStart();
  void SetNumbers(bool on);
  void Send(std::string text);
  void Changed();
  template <class Load>
  void Loading(Load&& load);

  std::array<VariationLabel, MaxLabels> labels_;
  std::array<VariationLabel, MaxMarks> marks_;
  std::array<std::string, MaxPoints> problemPoints_;
  std::array<std::string, MaxPoints> josekiPoints_;
  int left_ = 0;
  int top_ = 0;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  int xDir_ = 0;
  int yDir_ = 0;
  int xPercent_ = 100;
  int yPercent_ = 100;
  int shiftX_ = 0;
  int shiftY_ = 0;
  int boardPixels_ = 0;
  int currentStep_ = 0;
  int stepCount_ = 0;
  TButtonContainer* buttons_ = nullptr;
  TBesideBoard* pane_ = nullptr;
  int lastX_ = 0;
  int lastY_ = 0;
  int startStep_ = 0;
  bool answered_ = false;
  bool problemMode_ = false;
  bool josekiMode_ = false;
  bool loading_ = false;
  // What was said about the moves of an exercise's answer while the board
  // plays it, and whether the pane was emptied; none at other times.
  struct AnswerNotes {
    std::vector<std::string> Said;
    bool Cleared = false;
  };
  std::optional<AnswerNotes> answer_;
  std::unique_ptr<TBoard> board_;
};
