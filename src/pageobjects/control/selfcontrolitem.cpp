/*
 * Implements a script-driven control that paints into its own picture and copies it onto a canvas
 * lent by its host. The constructor connects the script program to the control's verbs, properties
 * and stream loading. Setters for position, size, text and parameters keep the text boxes and the
 * text budgets in step, and rerun the script's events. Loading a unit charges its bytes to a
 * counter shared by every live control. It then narrows the control's rights, compiles the unit
 * and raises "init". Every routine runs through CallScriptFunction, which gives it a step or
 * recurring budget.
 */
#include "pageobjects/control/selfcontrolitem.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/pagefiles.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "platform/drawbudget.h"
#include "platform/eventguard.h"
#include "platform/wavechannel.h"
#include "script/stepbudget.h"
#include "script/unitcontent.h"

// Only exact states match, so a combination such as ssShift | ssAlt, or any button held with a
// key, gives "-1".
std::string ShiftCode(TShiftState Shift) {
  switch (Shift) {
    case ssShift: return "3";
    case ssAlt: return "5";
    case ssCtrl: return "4";
    case ssShift | ssCtrl: return "6";
    case ssLeft: return "0";
    case ssRight: return "1";
    case ssMiddle: return "2";
    default: return "-1";
  }
}

TSelfControlItem::TSelfControlItem() {
  // Runs the call passed to PlaySoundThenRun once its sound has ended; it is dropped when a pass
  // of this control is still running.
  soundDelay_.OnRun = [this](const std::string& call) {
    if (Busy()) return;
    PassScope pass(*this);
    RunScriptCall(call);
  };
  script_.SetHooks({
      .OutFunctionCall = [this](const std::string& name, const std::string& args) { return CallVerb(name, args); },
      .GetValue = [this](const std::string& name, std::string& value,
                         std::uint8_t& kind) { GetPropertyHandler(name, value, kind); },
      .SetValue = [this](const std::string& name, std::string& value) { SetPropertyHandler(name, value); },
      .LoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                           std::uint8_t flag) { LoadStreamForward(name, stream, flag); },
      // Only a page's own program writes the shelf file.
      .WritesShelf = nullptr,
  });
}

TSelfControlItem::~TSelfControlItem() {
  // Gives this control's unit bytes back to the count shared by all live controls, so later loads
  // elsewhere have room again.
  unitTextHeld_ -= unitBytes_;
  // No tick may reach a control on its way out.
  if (Timers) {
    for (int i = 0; i < Timers->Count(); ++i) {
      TSingleTimer& timer = Timers->Items(i);
      timer.OnCommand = nullptr;
      timer.Command.clear();
      timer.Stop();
    }
  }
  // A call still waiting for its sound to end will not run on a freed control.
  soundDelay_.Cancel();
  // The program may still be running a script that frees the page; its
  // hooks must not reach this control any more.
  script_.DropHooks();
}

// --- Place and size ---

void TSelfControlItem::SetLeft(int Left) {
  // The step is taken before SetIfChanged overwrites left_: left_ 10 and Left 25 give dx 15, and
  // the boxes move 15 to the right.
  const int dx = Left - left_;
  if (SetIfChanged(left_, Left)) MoveBoxes(dx, 0);
}

void TSelfControlItem::SetTop(int Top) {
  const int dy = Top - top_;
  if (SetIfChanged(top_, Top)) MoveBoxes(0, dy);
}

void TSelfControlItem::MoveBoxes(int dx, int dy) {
  // The edit box is placed in host coordinates, so its own left and top shift by the step.
  if (EditBox) {
    EditBox->SetLeft(EditBox->Left() + dx);
    EditBox->SetTop(EditBox->Top() + dy);
  }
  // The multi-line box sits at (1, 1) inside the control; its origin on the
  // host canvas moves with the control.
  if (MultiLineBox) {
    MultiLineBox->OffsetX += dx;
    MultiLineBox->OffsetY += dy;
  }
}

void TSelfControlItem::SetWidth(int Width) {
  if (!SetIfChanged(width_, Width)) return;
  // The call text carries both current sizes, for example "resize(120,40)". The text boxes keep
  // their old size.
  RaiseEvent("resize", "resize(" + IntToStr(width_) + "," + IntToStr(height_) + ")");
  Repaint();
}

void TSelfControlItem::SetHeight(int Height) {
  if (!SetIfChanged(height_, Height)) return;
  RaiseEvent("resize", "resize(" + IntToStr(width_) + "," + IntToStr(height_) + ")");
  Repaint();
}

void TSelfControlItem::SetVisible(bool Visible) {
  if (!SetIfChanged(visible_, Visible)) return;
  // Hiding draws nothing; Repaint would return early anyway while the control is invisible.
  if (visible_) Repaint();
}

void TSelfControlItem::SetCanvas(TCanvas* Canvas) {
  canvas_ = Canvas;
  // Only the multi-line box is handed the new canvas here.
  if (MultiLineBox) MultiLineBox->SetCanvas(Canvas);
  if (canvas_) Repaint();
}

// --- Texts and variables ---

void TSelfControlItem::SetText(const std::string& Text) {
  if (Text == text_) return;
  // The lease is resized to the new text's bytes before the text is stored.
  textHeld_.Resize(HeldBytes(Text));
  text_ = Text;
  if (EditBox) SetEditText(text_);
  if (MultiLineBox) MultiLineBox->SetText(text_);
  Repaint();
}

std::string TSelfControlItem::GetEditText() {
  if (EditBox) return EditBox->Text();
  // The edit box wins when both exist; with no box the result is empty.
  if (MultiLineBox) {
    std::string text;
    MultiLineBox->GetText(text);
    return text;
  }
  return {};
}

std::string TSelfControlItem::GetDocText() { return Documents ? Documents->GetFirstDocText() : std::string(); }

const TBitmap& TSelfControlItem::Bitmap() {
  // One shared empty picture serves every control that has not painted yet.
  static const TBitmap empty;
  return bitmap_ ? *bitmap_ : empty;
}

std::string TSelfControlItem::GetScriptVar(const std::string& Name) { return script_.GetVar(Name); }

void TSelfControlItem::SetScriptVar(const std::string& Name, const std::string& Value) {
  RunDroppingErrors([&] { script_.Program().SetVar(Name, Value); });
  // Repaints so that the paint routine sees the new value.
  Repaint();
}

// --- ParamStr pairs ---

void TSelfControlItem::SetParamStr(const std::string& Text) {
  // Empty input leaves both the stored text and the pairs as they were; any other text replaces
  // paramText_ but appends to params_.
  if (Text.empty()) return;
  paramText_ = Text;
  std::string rest = Text;
  // Trace of "a=1;b= \"x\" ;c=2": piece "a=1" gives (A, "\"1\""), piece "b= \"x\" " gives (B,
  // "\"x\""), and "c=2" has no closing ';', so the loop ends without it.
  for (std::size_t end = gbk::find(rest, ';'); end != std::string::npos; end = gbk::find(rest, ';')) {
    std::string piece = rest.substr(0, end);
    rest.erase(0, end + 1);
    std::size_t equals = gbk::find(piece, '=');
    // Pieces without '=' are skipped.
    if (equals == std::string::npos) continue;
    std::string value = Trim(std::string_view(piece).substr(equals + 1));
    if (value.empty()) value = "\"\"";
    if (!value.starts_with('"')) value.insert(0, 1, '"');
    // A lone quote has size 1, so it also gets a closing quote and becomes an empty quoted value.
    if (value.size() < 2 || !value.ends_with('"')) value += '"';
    params_.emplace_back(gbk::upper(piece.substr(0, equals)), std::move(value));
  }
}

std::string TSelfControlItem::GetParam(const std::string& Name) const {
  std::string name = gbk::upper(Name);
  // With duplicate names, the earliest pair is returned.
  for (const auto& [key, value] : params_)
    if (key == name) return value;
  return {};
}

// --- The script unit ---

void TSelfControlItem::LoadScriptUnitFromStream(TStream& Stream, PageRights Source) {
  // A negative stream size counts as 0 bytes.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(Stream.Size(), 0));
  // When the budget refuses, the rights, the program and the picture stay as they were, and "init"
  // does not run.
  if (!HoldUnitText(size)) return;
  // The routines join those of the units before.
  unitRights_ = unitRights_ ? unitRights_->Lesser(Source) : Source;
  TUnitContent unit;
  unit.LoadFromStream(Stream);
  RunDroppingErrors([&] {
    // A compile error is dropped, and "init" still runs if the routine got defined.
    LoadUnitInto(unit, script_.Program(), [this](std::string& routine) { script_.AddRoutine(routine); });
    script_.Program().Compile();
  });
  RaiseEvent("init", "init");
  Repaint();
}

bool TSelfControlItem::HoldUnitText(std::size_t Size) {
  // Worked numbers, with a bound of 1000: held 900, this control's share 100 and a new Size of 300
  // give 1100, which is refused. A Size of 150 gives 950, so held becomes 950 and the share 150.
  if (unitTextHeld_ - unitBytes_ + Size > limits::kUnitTextBytes) return false;
  unitTextHeld_ += Size - unitBytes_;
  unitBytes_ = Size;
  return true;
}

void TSelfControlItem::LoadScriptUnitFromFile(const std::string& Path) {
  std::error_code ec;
  std::optional<std::filesystem::path> file = pagefiles::InDataOrSystem(Path, pagefiles::Use::Read);
  // A missing or non-regular file is ignored silently; the error code keeps filesystem errors from
  // throwing.
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return;
  TMemoryStream stream(ReadFileBytes(*file));
  // Units from files carry no page rights, which narrows unitRights_ to none.
  LoadScriptUnitFromStream(stream, PageRights::None());
}

// --- Running routines ---

// A failing script call is dropped; the control stays usable. Each call is a
// piece of work with its own step budget, unless it belongs to a larger one
// (a page load, a timer's tick); the paint routine runs again and again and
// gets no more than a tick, within the reader's share for recurring work
// (when that is spent, the control keeps what it drew last).
void TSelfControlItem::CallScriptFunction(const std::string& Call) {
  // What the call draws is one paint, unless it belongs to a larger one.
  DrawBudget::Paint paint;
  // The whole call must equal "paint", ignoring case; "paint(1)" takes the step-budget path below.
  if (gbk::equalsNoCase(Call, kPaintRoutine)) {
    ScriptWorkScope budget(ScriptWorkScope::kRecurring);
    if (budget.Allowed()) script_.RunCall(Call);
    return;
  }
  // Any other call asks for its own step budget.
  ScriptWorkScope budget(ScriptWorkScope::RequestSteps());
  script_.RunCall(Call);
}

void TSelfControlItem::RunScriptCall(const std::string& Call) {
  CallScriptFunction(Call);
  // Unlike CallScriptFunction, this runs with no Busy check and repaints after the call.
  Repaint();
}

bool TSelfControlItem::RaiseEvent(const std::string& routine, const std::string& call) {
  if (!script_.Defines(routine)) return false;
  // Busy() stays true while the routine runs, so input, ticks and sound calls arriving meanwhile
  // are dropped.
  PassScope pass(*this);
  CallScriptFunction(call);
  return true;
}

void TSelfControlItem::LoadStreamForward(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream,
                                         std::uint8_t Flag) {
  Raise(OnLoadScriptStream, Name, Stream, Flag);
}

std::unique_ptr<TMemoryStream> TSelfControlItem::LoadMember(const std::string& Member) {
  auto stream = std::make_unique<TMemoryStream>();
  LoadStreamForward(Member, stream, 0);
  // The handler may replace or clear the stream, so it is checked before being rewound for
  // reading.
  if (stream) stream->SetPosition(0);
  return stream;
}

// --- Timers and sounds ---

void TSelfControlItem::RunTimerCommand(std::string& Command) {
  if (Busy()) return;
  // " tick " becomes "TICK". Only a bare routine name runs, with no arguments.
  const std::string name = gbk::upper(Trim(Command));
  if (!script_.Defines(name)) return;
  PassScope pass(*this);
  CallScriptFunction(name);
}

void TSelfControlItem::PlaySound(const std::string& Member) {
  std::unique_ptr<TMemoryStream> sound = LoadMember(Member);
  // The channel keeps its own copy of the bytes while it plays.
  if (sound && sound->Size() > 0) Current<WaveChannel>().Play(sound->Bytes());
}

void TSelfControlItem::PlaySoundThenRun(const std::string& Member, const std::string& Call) {
  // With no call text, the sound is not played either; with a missing sound, the call never runs.
  if (Call.empty()) return;
  std::unique_ptr<TMemoryStream> sound = LoadMember(Member);
  if (sound && sound->Size() > 0) soundDelay_.PlayWave(sound->Bytes(), Call);
}

// --- Registries ---

TBitMapList& TSelfControlItem::BitmapRegistry() {
  // Each registry is made on first use and lives until the control goes.
  if (!Bitmaps) Bitmaps = std::make_unique<TBitMapList>();
  return *Bitmaps;
}

TTimerList& TSelfControlItem::TimerRegistry() {
  if (!Timers) Timers = std::make_unique<TTimerList>();
  return *Timers;
}

TMemoList& TSelfControlItem::MemoRegistry() {
  if (!Memos) Memos = std::make_unique<TMemoList>();
  return *Memos;
}

TStringListList& TSelfControlItem::StringListRegistry() {
  if (!StringLists) {
    StringLists = std::make_unique<TStringListList>();
    // String lists load their members through the same host handler as the script.
    StringLists->OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                             std::uint8_t flag) { LoadStreamForward(name, stream, flag); };
  }
  return *StringLists;
}

NestedDocuments* TSelfControlItem::DocumentList() {
  // When the factory returns nothing, the next call tries again.
  if (!Documents && MakeDocuments) {
    Documents = MakeDocuments();
    if (Documents) Documents->SetPackagePath(ArchiveName);
  }
  return Documents.get();
}

void TSelfControlItem::DocumentFocus() {
  // The handler takes a non-const string, so Name is passed as a copy.
  std::string name = Name;
  Raise(OnEditFocus, name);
}

void TSelfControlItem::DocMessage(std::string& Message) {
  // Only the exact text "MARQUEEP" stays here; any other message goes to the host.
  if (Message != "MARQUEEP") return SendOut(Message);
  // Reruns paint without Repaint's white fill or area charge, and copies only the picture, not the
  // text boxes.
  if (script_.Routines().Count() > 0) CallScriptFunction(std::string(kPaintRoutine));
  if (!MayDrawOnHost() || !bitmap_) return;
  DrawBitmapOnHost();
}

void TSelfControlItem::SendOut(std::string& Message) {
  // The rights guard lasts only while OnSendOut runs.
  const SentRights sent(unitRights_);
  Raise(OnSendOut, Message);
}

// --- Text boxes ---

void TSelfControlItem::CreateEditBox(const std::string& Text) {
  // A new box replaces any earlier one. Its place is in host coordinates, set 1 pixel inside the
  // control's border.
  EditBox = std::make_unique<TSelfEdit>();
  EditBox->OnGetScrollOffset = [this](int& offset) { offset = ScrollOffset(); };
  EditBox->SetCanvas(canvas_);
  EditBox->SetLeft(left_ + 1);
  EditBox->SetTop(top_ + 1);
  EditBox->SetWidth(width_ - 2);
  EditBox->SetHeight(height_ - 2);
  ApplyToBoxes();
  SetEditText(Text);
}

void TSelfControlItem::SetEditText(const std::string& Text) {
  // Needs EditBox to exist.
  editHeld_.Resize(HeldBytes(Text));
  EditBox->SetText(Text);
}

void TSelfControlItem::CreateMultiLineBox(const std::string& Text) {
  MultiLineBox = std::make_unique<TMultiLine>();
  MultiLineBox->OnGetScrollOffset = [this](int& offset) { offset = ScrollOffset(); };
  MultiLineBox->SetCanvas(canvas_);
  ApplyToBoxes();
  MultiLineBox->SetLeft(1);
  MultiLineBox->SetTop(1);
  MultiLineBox->SetWidth(width_ - 2);
  MultiLineBox->SetHeight(height_ - 2);
  // Unlike the edit box, this box keeps local coordinates, and its host origin lives in
  // OffsetX/OffsetY, which MoveBoxes shifts.
  MultiLineBox->OffsetX = left_;
  MultiLineBox->OffsetY = top_;
  MultiLineBox->SetText(Text);
}
