#pragma once
// TSelfControlItem: a scriptable self-drawn control. It has no window of its
// own: it owns a picture that its own script program draws into, and copies
// that picture onto the canvas its host lends it. Three hosts make it (the
// page view's object factory, the scene layer and nested documents); each
// creates it, wires the host events, sets ArchiveName and HostShown where
// it has them, the canvas (SetCanvas), the box, Prepare()
// and the name, copies the colours, font and event texts of its object,
// hands over the ParamStr pairs and loads the script unit, which runs the
// script's "init" and repaints. The host then forwards input in the
// control's own coordinates, asks it to paint, and frees it with the page.
//
// The script reaches the control through three hooks of its program: calls
// of names it does not define are the control's verbs (a verb -> handler
// table, selfcontrolverbs.h), and names it does not hold are the control's
// properties (PEN_COLOR, FONT_SIZE, SELF, WIDTH, ..., and the ParamStr
// pairs). The control raises its events by running script routines of fixed
// names ("init", "paint", "click", "mousedown", "keypress", ...) when the
// script has them.
//
// Registries of named bitmaps, timers, memos and string lists, the text
// boxes and the nested documents come into being when a script first uses
// them and live as long as the control. A script call that fails is
// dropped and leaves the control usable.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "base/geometry.h"
#include "base/streams.h"
#include "pageobjects/control/bitmaplist.h"
#include "pageobjects/control/memolist.h"
#include "pageobjects/control/nesteddocuments.h"
#include "pageobjects/text/multiline.h"
#include "pageobjects/text/selfedit.h"
#include "platform/bitmap.h"
#include "platform/timer.h"
#include "script/values/scripthooks.h"
#include "script/values/textbudget.h"
#include "viewer/media/soundthenrun.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/scripting/hostverbs.h"
#include "viewer/scripting/scripthost.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

class TCanvas;

// Codes of the shift state in the call texts of the input events.
std::string ShiftCode(TShiftState Shift);

class TSelfControlItem : public ScriptControl, public VerbHost {
public:
  TSelfControlItem();
  ~TSelfControlItem() override;
  TSelfControlItem(const TSelfControlItem&) = delete;
  TSelfControlItem& operator=(const TSelfControlItem&) = delete;

  // --- Host events (all optional) ---
  // Fills a bitmap with a named picture ("LOADBMP", "BMPFROMFILE").
  TGetImage OnImageRequest;
  // The host's vertical scroll offset; 0 when unassigned.
  std::function<void(int& Offset)> OnGetScrollOffset;
  // "RUN://" calls and the nested documents' messages (SendOut).
  TSendOut OnSendOut;
  // A text box of this control took the focus; carries Name.
  TSendOut OnEditFocus;
  // Loads a member of the current book into the stream.
  TLoadStream OnLoadScriptStream;

  // --- Set by the creator ---
  std::string Name;
  // While it points at false, nothing is drawn onto the host canvas.
  const bool* HostShown = nullptr;
  // The book package of the page.
  std::string ArchiveName;
  // Makes the list of nested documents on the first verb that needs it.
  // The documents are pages of their own, made by a library above the
  // controls, so whoever makes the control wires it; without it the
  // control has no nested documents and their verbs do nothing.
  std::function<std::unique_ptr<NestedDocuments>()> MakeDocuments;

  // --- Drawing attributes, which the scripts read and write by name ---
  TColor PenColor = clWhite;
  int PenWidth = 1;
  std::string FontName = kDefaultFaceName;
  int FontSize = 8;
  TColor FontColor = clBlack;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor BrushColor = clWhite;
  int BrushStyle = 0;
  int CursorNo = 0;
  bool Transparent = false;
  TColor TransparentColor = clWhite;
  // Texts of the object's event attributes; "ONCLICK" reads OnClickText.
  std::string OnClickText, OnMouseDownText, OnMouseUpText, OnMouseMoveText, OnKeyPressText, OnKeyDownText;
  // Not moved by the control itself: its scripts read them as MOUSE_X and
  // MOUSE_Y, the last pointer position the host forwarded.
  int MouseX = 0;
  int MouseY = 0;

  // --- What the scripts create on first use ---
  std::unique_ptr<TBitMapList> Bitmaps;
  std::unique_ptr<TTimerList> Timers;
  std::unique_ptr<TMemoList> Memos;
  std::unique_ptr<TStringListList> StringLists;
  std::unique_ptr<NestedDocuments> Documents;
  std::unique_ptr<TSelfEdit> EditBox;
  std::unique_ptr<TMultiLine> MultiLineBox;

  // --- PageObject, SelfDrawnControl, ScriptControl ---
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  // Text boxes move with the control; no repaint.
  void SetLeft(int Left) override;
  void SetTop(int Top) override;
  // The script's "resize" runs on a change; then a repaint.
  void SetWidth(int Width) override;
  void SetHeight(int Height);
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  bool Visible() const { return visible_; }
  void SetVisible(bool Visible) override;
  void SetMouseInside(bool Inside) override;
  bool MouseInside() const { return mouseInside_; }
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;
  bool MouseWheel(int WheelDelta, int X, int Y) override;
  void KeyPress(char& Key) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void Refresh() override;
  bool IsTextBox() const override { return EditBox || MultiLineBox || (Documents && !Documents->Empty()); }
  void KillFocus() override;
  const std::string& Text() const { return text_; }
  void SetText(const std::string& Text) override;
  std::string GetEditText() override;
  std::string GetDocText() override;
  // An empty picture before the first repaint.
  const TBitmap& Bitmap() override;
  std::string GetScriptVar(const std::string& Name) override;
  void SetScriptVar(const std::string& Name, const std::string& Value) override;
  void RunScriptCall(const std::string& Call) override;

  // --- Set-up by the host ---
  TCanvas* Canvas() const { return canvas_; }
  // Repaints when given a canvas.
  void SetCanvas(TCanvas* Canvas);
  void SetName(const std::string& Value) { Name = Value; }
  // Called right after the host placed the control; nothing to do yet.
  void Prepare() {}
  // "NAME=value;" pairs: the name upper-cased, the value trimmed and put in
  // double quotes; a last pair without ";" is not taken. Pairs add up.
  void SetParamStr(const std::string& Text);
  // The value of the first pair of that name; empty when none.
  std::string GetParam(const std::string& Name) const;
  const std::vector<std::pair<std::string, std::string>>& ParamList() const { return params_; }
  void LoadScriptUnitFromStream(TStream& Stream, PageRights Source) override;
  // Counts a unit of `Size` bytes in place of this control's unit among
  // those the controls alive hold; false, and nothing counted, when they
  // would hold more than their bound (the unit is then not loaded).
  bool HoldUnitText(std::size_t Size);
  // A file under "data\" or "system\", which gives no rights; nothing when
  // there is none.
  void LoadScriptUnitFromFile(const std::string& Path);

  // --- Scripts ---
  // Bytes of script units the controls alive have loaded together
  // (limits::kUnitTextBytes).
  static std::size_t UnitTextHeld() { return unitTextHeld_; }
  // Runs a routine name, or a name with arguments in parentheses, in the
  // program; nothing when the script has no such routine. No repaint.
  void CallScriptFunction(const std::string& Call);
  // The routine every repaint runs.
  static constexpr std::string_view kPaintRoutine = "paint";
  // The verb dispatcher: the program's calls of names it lacks.
  std::string CallVerb(const std::string& Name, const std::string& Args);
  void SetPropertyHandler(const std::string& Name, std::string& Value);
  void GetPropertyHandler(const std::string& Name, std::string& Value, std::uint8_t& Kind);
  void LoadStreamForward(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream, std::uint8_t Flag);
  // The control's program and routines.
  ScriptHost& Script() { return script_; }

  // --- Painting ---
  // Refills the picture white, runs the script's "paint" and copies the
  // picture onto the host canvas.
  void Repaint();
  // Copies the existing picture (no repaint) when it meets the band, then
  // the text boxes.
  void PaintTo(int BandX, int BandWidth, int BandTop, int BandHeight, int ScrollOffset, TCanvas& Canvas);
  // The picture's canvas; none before the first repaint.
  TCanvas* DrawingCanvas();
  // Counts a verb's drawing within `box` (corners in any order, clipped to
  // the picture) against the paint's budget: false when it does not fit,
  // and the verb draws nothing.
  bool MayDraw(const TRect& box) const;
  // The canvas attributes on the picture: colours and font name and size
  // (and, for a new picture, pen width, brush style and font style).
  void ApplyAttributes(bool all);

  // --- What the verbs reach ---
  TBitMapList& BitmapRegistry();
  TTimerList& TimerRegistry();
  TMemoList& MemoRegistry();
  TStringListList& StringListRegistry();
  // Made on first use; nothing when the control was given no MakeDocuments.
  NestedDocuments* DocumentList();
  void CreateEditBox(const std::string& Text);
  void CreateMultiLineBox(const std::string& Text);
  // The edit box shows the text, once the budget has room for it.
  void SetEditText(const std::string& Text);
  // The named timer's tick: runs the routine named by its command.
  void RunTimerCommand(std::string& Command);
  // Messages of the nested documents.
  void DocMessage(std::string& Message);
  // Sends a message of its scripts to the host (OnSendOut): a call of a
  // routine of the page runs with no more than the rights of the units
  // that the control's program holds, whoever's page shows it.
  void SendOut(std::string& Message);
  // A text box in one of its documents took the focus: the control reports
  // the focus as its own, so that its host takes it from the text boxes
  // outside.
  void DocumentFocus();
  // Loads a member of the book through OnLoadScriptStream (flag 0).
  std::unique_ptr<TMemoryStream> LoadMember(const std::string& Member);
  // Plays a WAV member; with a call text, runs it once the sound ended.
  void PlaySound(const std::string& Member) override;
  void PlaySoundThenRun(const std::string& Member, const std::string& Call) override;
  // The timers and string lists its scripts made, for the shared verbs.
  TTimerList* NamedTimers() override { return Timers.get(); }
  TStringListList* NamedStringLists() override { return StringLists.get(); }
  const SoundThenRun& SoundDelay() const { return soundDelay_; }

private:
  static inline std::size_t unitTextHeld_ = 0;
  // This control's share of unitTextHeld_.
  std::size_t unitBytes_ = 0;
  // The lesser rights of the units loaded; nothing before the first.
  std::optional<PageRights> unitRights_;
  // Input and ticks come from the event loop. While a pass of this control
  // is running, another can only arrive from a message box or dialog that
  // the pass opened; it is dropped, so that boxes never stack up.
  class PassScope {
  public:
    explicit PassScope(TSelfControlItem& item) : item_(item) { ++item_.passes_; }
    ~PassScope() { --item_.passes_; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

  private:
    TSelfControlItem& item_;
  };
  bool Busy() const { return passes_ > 0; }

  // Runs the routine `event` (by its call text) when the script has it;
  // true when it ran.
  bool RaiseEvent(const std::string& routine, const std::string& call);
  int ScrollOffset() const;
  bool MayDrawOnHost() const { return canvas_ && (!HostShown || *HostShown); }
  void DrawBitmapOnHost();
  void ApplyToBoxes();
  void MoveBoxes(int dx, int dy);

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool mouseInside_ = false;
  TCanvas* canvas_ = nullptr;
  std::string text_;
  // The caption and the edit box's text, as scripts set them, in the
  // scripts' text budget.
  TextLease textHeld_;
  TextLease editHeld_;
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<std::pair<std::string, std::string>> params_;
  std::string paramText_;
  // Call texts run as the control's scripts expect them: text arguments
  // escaped, and a call with arguments of a routine without parameters
  // runs nothing.
  ScriptHost script_{{.Texts = TextArguments::Escaped, .ArgumentsNeedParameters = true}};
  SoundThenRun soundDelay_;
  int passes_ = 0;
};
