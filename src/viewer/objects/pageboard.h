#pragma once
// A Go board on a page (a board object or a form's board input), as the
// viewer's object list, forms and script commands drive it: it paints into
// the visible band and takes the mouse in page coordinates. The board
// library's page object implements it; the viewer never sees that class.
#include <string>
#include <string_view>

#include "platform/paintedbox.h"

class TMemoryStream;

class PageBoard : public TPaintedBox {
public:
  PageBoard() { ++alive_; }
  ~PageBoard() override { --alive_; }
  PageBoard(const PageBoard&) = delete;
  PageBoard& operator=(const PageBoard&) = delete;

  // The boards alive, over every view, frame and window: what
  // limits::kBoards bounds.
  static int Alive() { return alive_; }

  // The object's current size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetLeft(int Left) = 0;
  virtual void SetTop(int Top) = 0;
  virtual void SetWidth(int Width) = 0;
  // A hidden board ignores painting and the mouse (script HIDE and SHOW).
  virtual bool Visible() const = 0;
  // The pointer left the board: nothing keeps its hover look.
  virtual void MouseLeave() {}
  // The notice that follows a mouse-down on the board.
  virtual void AfterMouseDown() = 0;
  // Loads a game record text from a stream at position 0.
  virtual void LoadFromStream(TMemoryStream& Stream) = 0;
  // Shows `text` (GBK) in the board's comment pane, if it has one.
  virtual void SetCommentText(std::string_view text) = 0;
  // Writes the whole record text at the stream's position.
  virtual void WriteRecordToStream(TMemoryStream& Stream) = 0;
  // Runs one of the board's script methods: the method word (any case) and
  // its argument text as the script command cleaned it; answers the
  // method's result text (GETQIPU, GETQIPU_EX, CALCRESULT, ADDQIPUTOPOST),
  // empty for the others and for words that are no method. A number
  // argument that is no integer throws EConvertError.
  virtual std::string CallMethod(std::string_view Method, std::string_view Argument) = 0;

private:
  static inline int alive_ = 0;
};
