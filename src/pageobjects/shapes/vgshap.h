#pragma once
// A vector shape: a page object that shows a stack of drawing items on a
// 32-bit picture of its own and copies that picture onto the canvas its
// host lends it. Items animate (box, opacity or rotation asked of the host
// every period; frame lists played by a 10 ms timer), follow or are dragged
// by the pointer, switch to a second program while the pointer is over them
// and report clicks.
//
// Shape text: lines, trimmed; empty lines and lines beginning with "//"
// are comments. "<NEWITEM key=value ...>" opens an item, "</NEWITEM>" closes
// it, the lines between are its body; an item without a body is dropped.
//
// Messages to the host (OnSendOut; the host answers by rewriting the text):
// "CHANGE shape item mode values" asks for new values, answered by "item
// values", "item STOP" or "item CHM mode"; "SVGSTOP shape item" ends an
// item's frames; "CLICK onclick shape item mx my x y" reports a click (only
// from a shape with a name). The shape is "NONAME" while Name is empty.
// They go out with no more than the rights of where the shape's texts were
// read (SentRights): a text names the routine that a click calls.
//
// The host creates the shape, wires the events, sets the box and the
// canvas, feeds it a shape text and forwards pointer moves, presses and
// releases in shape pixels (the pointer minus the shape's position).
// Loading, replacing programs and painting throw EConvertError for a value
// that is no number, after keeping what was read before it; the timer and
// the pointer handlers catch what they meet.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/events.h"
#include "base/geometry.h"
#include "base/pagerights.h"
#include "pageobjects/shapes/drawitems.h"
#include "platform/bitmap.h"
#include "platform/mouse.h"
#include "platform/sharedtimer.h"
#include "script/values/scripthooks.h"
#include "script/values/textbudget.h"

class TCanvas;
class TMemoryStream;

class TVGShap {
public:
  TVGShap();
  ~TVGShap();
  TVGShap(const TVGShap&) = delete;
  TVGShap& operator=(const TVGShap&) = delete;

  // Replace every item from a shape text; an empty text or stream changes
  // nothing. The text's lines are separated by "|" and its "&quot;" forms
  // decoded first.
  //
  // Each text read lowers the shape's rights to the lesser of those before
  // and its own, within those in force (SentRights): a text given as such
  // is the giver's, a stream has the rights of where it was read (`source`)
  // and a file none.
  void LoadFromText(const std::string& text);
  void LoadFromStream(TMemoryStream& stream, PageRights source = PageRights::None());
  // A file below "data\" or "system\" only; a missing or refused file
  // changes nothing.
  void LoadFromFile(const std::string& path);
  // New bodies: for the item named `names`, or for each "[name]" of a list,
  // paired with the "[body]" list of `programs`.
  void ReplaceItemProgram(const std::string& names, const std::string& programs);
  void ReplaceItemProgramFromStream(const std::string& name, TMemoryStream& stream,
                                    PageRights source = PageRights::None());
  // A file below "data\" or "system\" only.
  void ReplaceItemProgramFromFile(const std::string& name, const std::string& path, std::uint8_t flag);
  // One name, or a "[name][name]" list.
  void ShowItems(const std::string& names);
  void HideItems(const std::string& names);
  void SetParamStr(const std::string&) {}

  TCanvas* Canvas() const { return canvas_; }
  void SetCanvas(TCanvas* canvas);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { left_ = value; }
  void SetTop(int value) { top_ = value; }
  void SetWidth(int value);
  void SetHeight(int value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool MouseInside() const { return mouseInside_; }
  void SetMouseInside(bool value) { mouseInside_ = value; }

  // Renders when needed and copies the picture to the canvas at the
  // shape's place, less the host's scroll offset.
  void Repaint();
  // The host's paint: renders when needed, without the backdrop, and copies
  // the picture to `canvas` at (Left, Top - scrollOffset) when that meets
  // the band x .. x + w, bandTop .. bandTop + bandHeight.
  void PaintTo(int x, int w, int bandTop, int bandHeight, int scrollOffset, TCanvas& canvas);
  void RenderItems();
  void Refresh();

  // Frame play of every item, or of the first item of that name.
  void PlayAll();
  void PauseAll();
  void RewindAll();
  void StopAll();
  void PlayItem(const std::string& name);
  void PauseItem(const std::string& name);
  void RewindItem(const std::string& name);
  void StopItem(const std::string& name);
  // -1 (and -1.0 for alpha) keeps a value.
  void SetItemParams(const std::string& name, int x, int y, int width, int height, int angle, int mode, int period,
                     double alpha);

  // Pointer input in shape pixels.
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  // One 10 ms tick; a value that does not convert leaves the timer off.
  // While the timer is on, the shape ticks with the other shapes at the
  // wakes of one shared clock timer, and only while a tick could change
  // something: an item's animation moves, or a change waits to be drawn
  // in sight (out of sight the host's paint draws it once it shows). A
  // tick is recurring work (limits::kShapeTickSteps): false when the
  // reader's share for it had no room, and the tick waits for the next.
  bool TimerTick();
  bool TimerOn() const { return timerOn_; }
  // Texts from the items: "PLAY", "PAINT", requests and ends of play.
  void ItemEvent(std::string& text);
  void ForwardImageRequest(TBitmap& bitmap, const std::string& name);
  void ForwardLoadStream(const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t flag);

  const TDrawItems& Items() const { return items_; }
  TSingleDrawItem* HotItem() const { return hotItem_; }
  TBitmap& Bitmap() { return *bitmap_; }

  // Host events.
  TGetImage OnImageRequest;
  std::function<void(int& offset)> OnGetScrollOffset;
  TSendOut OnSendOut;
  // Kept for the viewer; the shape never raises it.
  TSendOut OnEditFocus;
  TLoadStream OnLoadStream;

  // Script handler names that hosts keep here; the shape does not read them.
  std::string OnClickHandler, OnMouseDownHandler, OnMouseUpHandler, OnMouseMoveHandler, OnKeyPressHandler,
      OnKeyDownHandler;
  // The items must be rendered before the picture is next copied.
  bool Changed = true;
  std::string ArchiveName;
  // Drawn under the items by Repaint; hosts may leave it unset.
  std::unique_ptr<TBitmap> Backdrop;
  bool BackdropWanted = true;
  std::string Name;
  // The pointer position of the previous move.
  TPoint LastPointer;

private:
  // Host events may load the shape anew while an item is at work (a script
  // that answers a request reloads the shape). While any entry is running,
  // replaced items and pictures are kept aside and freed when it returns.
  class BusyScope {
  public:
    explicit BusyScope(TVGShap& shape) : shape_(shape) { ++shape_.busy_; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    TVGShap& shape_;
  };
  // A tick at work; the timer stops when it ends by a failure.
  class TickScope {
  public:
    explicit TickScope(TVGShap& shape) : shape_(shape), failures_(std::uncaught_exceptions()) {
      shape_.ticking_ = true;
    }
    ~TickScope();
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

  private:
    TVGShap& shape_;
    const int failures_;
  };
  // Sends a message to the host (OnSendOut) within the shape's rights.
  void SendOut(std::string& text);
  // Empties the item list (hot item forgotten).
  void DropItems();
  void ReplaceBitmap(std::unique_ptr<TBitmap> fresh);
  // The items now, with the list's generation to notice a reload.
  std::vector<TSingleDrawItem*> ItemsNow() const { return items_.Snapshot(); }
  bool Reloaded(unsigned generation) const { return generation != generation_; }
  // No item would draw: the list is empty or every item is hidden.
  bool DrawsNothing() const;

  // Reads shape text lines: makes, fills and appends items.
  void ReadShapeText(const std::vector<std::string>& lines);
  std::unique_ptr<TSingleDrawItem> NewItem();
  // Pixels of the drawing; 0 for a side below 1.
  std::int64_t Area() const;
  // A new picture of the shape's size; every item attached to it.
  void Rebuild();
  // The bytes the items hold: their programs, frames and texts.
  std::int64_t ItemsBytes() const;
  void SwitchTimerOn();
  void SwitchTimerOff();
  // Ticks when the timer is on and a tick could change something.
  void UpdateTicking();
  // UpdateTicking for a shape that does not tick now: something may have
  // given its ticks work.
  void Wake();
  bool TickMayChange() const;
  // Applies `action` to the named item (one name or a "[name]" list);
  // true when one was found.
  bool ForEachNamed(const std::string& names, const std::function<void(TSingleDrawItem&)>& action);
  // The items drawn again, when they changed, over what is under the
  // shape.
  void RenderChanges();
  // Keeps what the host's paint shows at (x, y) before the picture goes
  // there, as what is under the shape; a change there draws the items again.
  // False when `canvas` shows the unchanged picture there already (a host
  // that paints its objects twice a paint).
  bool NoteWhatIsUnder(TCanvas& canvas, int x, int y);
  // Takes what showing the picture costs before it is drawn: its pixels,
  // and the steps of the work it belongs to; a change it has no room for
  // waits for a later tick.
  bool TakeShowing();
  void Follow(int x, int y, int dx, int dy);
  void Hover(int x, int y);

  std::unique_ptr<TBitmap> bitmap_;
  // What the host's last paint showed under the shape, of the picture's
  // size: where no item draws, the page shows rather than the picture's
  // blank (black) pixels. None before that paint.
  std::unique_ptr<TBitmap> under_;
  TDrawItems items_;
  TSingleDrawItem* hotItem_ = nullptr;
  bool visible_ = true;
  bool mouseInside_ = false;
  int width_ = 50;
  int height_ = 50;
  int left_ = 0;
  int top_ = 0;
  TCanvas* canvas_ = nullptr;
  int busy_ = 0;
  bool ticking_ = false;
  unsigned generation_ = 0;
  // What the items of the shape hold as frame lists and frames.
  std::size_t frameBytes_ = 0;
  // ItemsBytes() in the scripts' text budget, as of the last Rebuild.
  TextLease held_;
  std::vector<std::unique_ptr<TSingleDrawItem>> retiredItems_;
  std::vector<std::unique_ptr<TBitmap>> retiredBitmaps_;
  TextRights textRights_;
  // What the ticks, and the messages they send, may do: no more than the
  // rights in force where they started, nor where a play joined them.
  StartedRights rights_;
  bool timerOn_ = false;
  // The last Repaint found the shape hidden or off its canvas.
  bool outOfSight_ = false;
  SharedTimer ticker_;
};
