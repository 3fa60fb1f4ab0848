// TXMLBoard: panel layouts, painting, the mouse, the page board's messages,
// autoplay and loading.
#include "pageobjects/board/xmlboard.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "goboard/widget/refusals.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/commentcodes.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/bitmap.h"
#include "platform/controls/popupmenu.h"
#include "platform/drawbudget.h"
#include "platform/eventguard.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "script/stepbudget.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The strip and the pane are this wide; buttons this high.
constexpr int kPanelWidth = 180;
constexpr int kButtonHeight = 21;
// The board area's place inside the object, and the space between it and
// the panel.
constexpr int kBoardInset = 1;
constexpr int kPanelSpace = 3;
// Pages show 19-line boards.
constexpr int kLines = 19;
// The least room a board takes beside its panel, where the object's width
// leaves it less (or none, which showed no board at all): five pixels for
// each of its lines and the axis, about the smallest board whose stones a
// person tells apart. The object is then wider than its width.
constexpr int kLeastRoomBesidePanel = 5 * (kLines + 1);
// Autoplay intervals in milliseconds: after "AUTOPLAY", "MAIN" and "REF"
// (and a sound without length), and for the script's AUTOPLAY.
constexpr int kAutoPlayInterval = 1000;
constexpr int kScriptAutoPlayInterval = 800;

// One button of the panels: name, command code, width and the caption of
// its pictures (none: the button shows the move number as text).
struct ButtonSpec {
  std::string_view name;
  int code;
  int width;
  std::string_view caption;
};

constexpr ButtonSpec kButtonSpecs[] = {
    {"st", 0, 30, ""},
    {"PRESTEP", 1, 30, "\xC7\xB0\xD2\xBB\xCA\xD6"},           // 前一手
    {"NEXTSTEP", 2, 30, "\xBA\xF3\xD2\xBB\xCA\xD6"},          // 后一手
    {"FIRSTSTEP", 3, 30, "\xB5\xDA\xD2\xBB\xCA\xD6"},         // 第一手
    {"LASTSTEP", 4, 30, "\xD7\xEE\xBA\xF3\xD2\xBB\xCA\xD6"},  // 最后一手
    {"TOOGLC", 5, 30, "\xD6\xB8\xB6\xA8\xCA\xD6"},            // 指定手
    {"NUMERIC", 6, 30, "\xCA\xFD\xD7\xD6\xC7\xD0\xBB\xBB"},   // 数字切换
    {"UNDO", 7, 60, "\xBB\xDA\xC6\xE5"},                      // 悔棋
    {"RESEARCH", 9, 60, "\xD1\xD0\xBE\xBF"},                  // 研究
    {"PASS", 10, 60, "\xD0\xE9\xCA\xD6"},                     // 虚手
    {"CALC", 11, 90, "\xCC\xEE\xC2\xFA\xBC\xC6\xB5\xE3"},     // 填满计点
    {"SAVE", 13, 60, "\xB4\xE6\xB4\xA2"},                     // 存储
    {"PRINT", 14, 60, "\xB4\xF2\xD3\xA1"},                    // 打印
    {"SOLUTION", 22, 60, "\xD5\xFD\xBD\xE2"},                 // 正解
    {"NEXTREF", 23, 90, "\xCF\xC2\xD2\xBB\xB2\xCE\xBF\xBC"},  // 下一参考
    {"PREREF", 24, 90, "\xC9\xCF\xD2\xBB\xB2\xCE\xBF\xBC"},   // 上一参考
    {"RESTART", 27, 90, "\xD6\xD8\xD0\xC2\xBF\xAA\xCA\xBC"},  // 重新开始
    {"AUTO", 30, 30, "\xD7\xD4\xB6\xAF\xB0\xDA\xC6\xD7"},     // 自动摆谱
    {"OPEN", 39, 90, "\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE"},     // 打开文件
};

// The panel layouts: strip height, buttons in order, buttons disabled at
// once. Layout 5 has a wider move-number button.
struct PanelLayout {
  int type;
  int stripHeight;
  std::string_view buttons;
  std::string_view disabled;
};

constexpr PanelLayout kLayouts[] = {
    {1, 63, "st PRESTEP NEXTSTEP FIRSTSTEP LASTSTEP TOOGLC NUMERIC SOLUTION NEXTREF PREREF RESTART", ""},
    {2, 42, "st PRESTEP NEXTSTEP FIRSTSTEP LASTSTEP TOOGLC NUMERIC AUTO SAVE PRINT", "SAVE PRINT"},
    {4, 84, "st PRESTEP NEXTSTEP FIRSTSTEP LASTSTEP TOOGLC NUMERIC AUTO UNDO PASS CALC OPEN SAVE PRINT RESEARCH",
     "CALC"},
    {5, 63, "st PRESTEP NEXTSTEP FIRSTSTEP LASTSTEP TOOGLC NUMERIC AUTO OPEN RESEARCH UNDO SAVE", ""},
    {6, 21, "st NEXTSTEP NUMERIC RESTART", ""},
};
constexpr int kWideNumberLayout = 5;
constexpr int kWideNumberWidth = 60;

// Picture names of the system package.
constexpr std::string_view kPictureScheme = "sys01://";

// Speed menu captions and their intervals; the two axis items.
struct Speed {
  std::string_view caption;
  int ms;
};
constexpr Speed kSpeeds[] = {
    {"\xBA\xDC\xBF\xEC", 100},   // 很快
    {"\xBF\xEC", 500},           // 快
    {"\xC2\xFD", 1500},          // 慢
    {"\xBA\xDC\xC2\xFD", 3000},  // 很慢
};
constexpr std::string_view kShowAxis = "\xCF\xD4\xCA\xBE\xD7\xF8\xB1\xEA";  // 显示坐标
constexpr std::string_view kHideAxis = "\xD2\xFE\xB2\xD8\xD7\xF8\xB1\xEA";  // 隐藏坐标

// Names separated by blanks, one at a time.
template <class Visit>
void ForEachName(std::string_view names, Visit&& visit) {
  while (!names.empty()) {
    const std::size_t blank = names.find(' ');
    visit(names.substr(0, blank));
    names = blank == npos ? std::string_view() : names.substr(blank + 1);
  }
}

const ButtonSpec* FindSpec(std::string_view name) {
  for (const ButtonSpec& spec : kButtonSpecs)
    if (spec.name == name) return &spec;
  return nullptr;
}

}  // namespace

TXMLBoard::TXMLBoard()
    : strip_(std::make_unique<TButtonContainer>()),
      pane_(std::make_unique<TBesideBoard>()),
      pageBoard_(std::make_unique<TNewBoardClass>()) {
  pageBoard_->OnChanged = [this] { PaintBoard(); };
  pageBoard_->OnGetImage = [this](const std::string& name) { return RequestImage(name); };
  pageBoard_->SetStartStep(startStep_);
  strip_->OnImageRequest = [this](const std::string& name) { return RequestImage(name); };
  strip_->OnChange = [this] { PaintButtons(); };
  pane_->OnChange = [this] { PaintComment(); };
}

TXMLBoard::~TXMLBoard() = default;

TBoard* TXMLBoard::Board() const { return pageBoard_->Board(); }

std::unique_ptr<TBitmap> TXMLBoard::RequestImage(const std::string& name) {
  auto picture = std::make_unique<TBitmap>();
  if (OnImageRequest) OnImageRequest(*picture, name);
  return picture;
}

// Layout.

int TXMLBoard::BoardPixels() const {
  const int room = HasPanel() ? std::max(width_ - kPanelWidth, kLeastRoomBesidePanel) : width_;
  return room * 100 / xPercent_;
}

// A new strip with the buttons of the layout (none for layouts without
// buttons), and the pane; layout 3 frees both.
void TXMLBoard::BuildPanel() {
  pageBoard_->SetButtons(nullptr);
  pageBoard_->SetCommentPane(nullptr);
  if (!HasPanel()) {
    strip_.reset();
    pane_.reset();
    return;
  }
  strip_ = std::make_unique<TButtonContainer>();
  strip_->OnImageRequest = [this](const std::string& name) { return RequestImage(name); };
  strip_->OnChange = [this] { PaintButtons(); };
  if (!pane_) {
    pane_ = std::make_unique<TBesideBoard>();
    pane_->OnChange = [this] { PaintComment(); };
  }
  for (const PanelLayout& layout : kLayouts) {
    if (layout.type != xType_) continue;
    strip_->SetWidth(kPanelWidth);
    strip_->SetHeight(layout.stripHeight);
    ForEachName(layout.buttons, [&](std::string_view name) {
      const ButtonSpec& spec = *FindSpec(name);
      const int width = spec.code == 0 && xType_ == kWideNumberLayout ? kWideNumberWidth : spec.width;
      if (spec.caption.empty()) {
        strip_->AddButton(width, kButtonHeight, std::string(spec.name), IntToStr(spec.code), "", "", "", "");
        return;
      }
      const std::string picture = std::string(kPictureScheme) + std::string(spec.caption);
      strip_->AddButton(width, kButtonHeight, std::string(spec.name), IntToStr(spec.code), picture + ".bmp",
                        picture + "-1.bmp", picture + "-2.bmp", picture + "-3.bmp");
    });
    ForEachName(layout.disabled, [&](std::string_view name) { strip_->DisableButton(name); });
  }
}

// The pane right of the board view, the strip below it.
void TXMLBoard::PlacePanel() {
  const int paneHeight = pageBoard_->ViewHeight() - strip_->Height();
  const int panelLeft = pageBoard_->Left() + pageBoard_->ViewWidth() + kPanelSpace;
  pane_->SetTop(pageBoard_->Top());
  pane_->SetHeight(paneHeight);
  pane_->SetLeft(panelLeft);
  pane_->SetWidth(kPanelWidth);
  strip_->SetLeft(panelLeft);
  strip_->SetTop(pageBoard_->Top() + paneHeight + 1);
  pageBoard_->SetButtons(strip_.get());
  pageBoard_->SetCommentPane(pane_.get());
}

void TXMLBoard::LayOut() {
  if (HasPanel()) {
    PlacePanel();
  } else {
    strip_.reset();
    pane_.reset();
  }
  pageBoard_->OnMessage = [this](std::string& message) { BoardMessage(message); };
  height_ = pageBoard_->ViewHeight();
}

void TXMLBoard::SetWidth(int Width) {
  if (Width <= 0) Width = 10;
  if (!SetIfChanged(width_, Width)) return;
  pageBoard_->SetLeft(kBoardInset);
  pageBoard_->SetTop(kBoardInset);
  pageBoard_->SetBoardPixels(BoardPixels());
  pageBoard_->EnsureBoard(kLines);
  LayOut();
}

void TXMLBoard::SetXType(int type) {
  if (!SetIfChanged(xType_, type)) return;
  BuildPanel();
  if (width_ == 0) return;
  pageBoard_->SetBoardPixels(BoardPixels());
  LayOut();
}

void TXMLBoard::SetHeight(int height) {
  if (height_ == 0 || height > height_) height_ = height;
}

void TXMLBoard::SetStartStep(int step) {
  startStep_ = step;
  pageBoard_->SetStartStep(step);
}

// A percent of 0 would divide by zero, and one above 100 shows more than
// the board: both show the whole board.
void TXMLBoard::SetXPercent(int percent) {
  xPercent_ = percent >= 1 && percent <= 100 ? percent : 100;
  pageBoard_->SetXPercent(xPercent_);
  if (width_ > 0) pageBoard_->SetBoardPixels(BoardPixels());
}

void TXMLBoard::SetYPercent(int percent) {
  yPercent_ = percent >= 1 && percent <= 100 ? percent : 100;
  pageBoard_->SetYPercent(yPercent_);
}

void TXMLBoard::SetXDir(int dir) {
  xDir_ = dir;
  pageBoard_->SetXDir(dir);
}

void TXMLBoard::SetYDir(int dir) {
  yDir_ = dir;
  pageBoard_->SetYDir(dir);
}

void TXMLBoard::SetShowAxis(bool on) {
  if (TBoard* board = Board()) board->SetShowAxis(on);
  PaintBoard();
}

void TXMLBoard::SetBoardColor(std::string_view text) {
  const TColor colour = StringToColor(gbk::replaceChar(text, '#', '$'));
  if (TBoard* board = Board()) board->SetBoardColor(colour);
}

bool TXMLBoard::ReadOnly() const { return pageBoard_->ReadOnly; }

void TXMLBoard::SetReadOnly(bool on) { pageBoard_->ReadOnly = on; }

void TXMLBoard::SetAutoPlayTimer(std::unique_ptr<TTimer> timer) {
  timer_ = std::move(timer);
  // An autoplay's ticks are recurring work: the page events that its moves
  // raise run on the tick's account, within the reader's share each second.
  if (timer_)
    timer_->SetOnTimer([this] {
      ScriptWorkScope tick(ScriptWorkScope::kRecurring);
      const SentRights sent(autoPlayRights_.Held());
      if (tick.Allowed()) RunDroppingErrors([this] { AutoPlayTick(); });
    });
}

void TXMLBoard::SetSpeedMenu(std::unique_ptr<TPopupMenu> menu) {
  menu_ = std::move(menu);
  if (!menu_) return;
  for (int i = 0; i < menu_->Count(); ++i) {
    TMenuItem& item = menu_->Items(i);
    item.OnClick = [this, &item] { RunDroppingErrors([&] { SpeedMenuClick(item.Caption()); }); };
  }
}

// Painting.

void TXMLBoard::PaintParts(int x, int y, TCanvas& canvas) {
  // A strip that was never sized (layouts without buttons) shows nothing.
  if (strip_ && strip_->Width() > 0 && strip_->Height() > 0)
    strip_->DrawAt(x + strip_->Left(), y + strip_->Top(), canvas);
  pageBoard_->PaintTo(x, y, canvas);
  if (pane_) pane_->PaintTo(x, y, canvas);
}

void TXMLBoard::Paint(const TPaintArea& area, TCanvas& canvas) {
  if (!visible_) return;
  const int top = top_ - area.ScrollTop;
  if (left_ > area.Left + area.Width || left_ + width_ < area.Left || top > area.Top + area.Height ||
      top + height_ < area.Top)
    return;
  if (!Current<DrawBudget>().Take(Area())) return;
  PaintParts(left_, top, canvas);
}

std::int64_t TXMLBoard::Area() const { return std::int64_t{std::max(width_, 0)} * std::max(height_, 0); }

// The object's parts repaint themselves on the page canvas at the place the
// page shows the object now.
template <class Part>
void TXMLBoard::PaintSelf(Part&& part) {
  if (!visible_ || !canvas_) return;
  DrawBudget::Paint paint;
  if (!Current<DrawBudget>().Take(Area())) return;
  int offset = 0;
  if (OnGetScrollOffset) OnGetScrollOffset(offset);
  part(left_, top_ - offset, *canvas_);
}

void TXMLBoard::PaintButtons() {
  if (!strip_ || strip_->Width() <= 0 || strip_->Height() <= 0) return;
  PaintSelf([this](int x, int y, TCanvas& canvas) { strip_->DrawAt(x + strip_->Left(), y + strip_->Top(), canvas); });
}

void TXMLBoard::PaintBoard() {
  PaintSelf([this](int x, int y, TCanvas& canvas) { pageBoard_->PaintTo(x, y, canvas); });
}

void TXMLBoard::PaintComment() {
  if (!pane_) return;
  PaintSelf([this](int x, int y, TCanvas& canvas) { pane_->PaintTo(x, y, canvas); });
}

// The mouse, in page coordinates.

bool TXMLBoard::Holds(int X, int Y) const { return BoxHolds(left_, top_, width_, height_, X, Y); }

bool TXMLBoard::InsideStrip(int X, int Y) const {
  if (!strip_) return false;
  const int left = left_ + strip_->Left(), top = top_ + strip_->Top();
  return left < X && X < left + strip_->Width() && top < Y && Y < top + strip_->Height();
}

bool TXMLBoard::InsideBoard(int X, int Y) const {
  const int left = left_ + pageBoard_->Left(), top = top_ + pageBoard_->Top();
  return left < X && X < left + pageBoard_->ViewWidth() && top < Y && Y < top + pageBoard_->ViewHeight();
}

void TXMLBoard::MouseMove(TShiftState, int X, int Y) {
  if (!visible_) return;
  lastX_ = X;
  lastY_ = Y;
  if (InsideStrip(X, Y)) {
    strip_->MouseMove(X - left_ - strip_->Left(), Y - top_ - strip_->Top());
    return;
  }
  if (strip_) strip_->MouseLeave();
  if (InsideBoard(X, Y)) pageBoard_->MouseMove(X - left_, Y - top_);
}

void TXMLBoard::MouseLeave() {
  if (strip_) strip_->MouseLeave();
}

void TXMLBoard::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!visible_) return;
  if (InsideBoard(X, Y)) {
    pageBoard_->Click(Button, Shift, X - left_, Y - top_);
  } else if (InsideStrip(X, Y)) {
    strip_->MouseUp();
    strip_->Click();
  }
}

void TXMLBoard::MouseDown(TMouseButton, TShiftState, int X, int Y) {
  if (!visible_) return;
  if (InsideBoard(X, Y)) pageBoard_->MouseDown(X - left_, Y - top_);
  else if (InsideStrip(X, Y)) strip_->MouseDown();
}

// Messages and autoplay.

void TXMLBoard::SendToPage(std::string& message) { Raise(OnSendOut, message); }

void TXMLBoard::StopTimer() {
  if (timer_) timer_->SetEnabled(false);
}

// A page's sound paces the autoplay; one of a few milliseconds steps it no
// sooner than a page's timer, as on the platform the books were made for.
void TXMLBoard::RestartTimer(int ms) {
  if (!timer_) return;
  timer_->SetEnabled(false);
  timer_->SetInterval(std::max(ms, limits::kTimerIntervalMs));
  autoPlayRights_.Start();
  timer_->SetEnabled(true);
}

// The page plays the sound and answers with its length, which paces a
// running autoplay.
void TXMLBoard::PlaySound(std::string& message) {
  if (IsRelativeSoundName(std::string_view(message).substr(messagenames::PlaySoundWord.size()))) {
    SendToPage(message);
  } else {
    message.clear();
  }
  if (!timer_ || !timer_->Enabled()) return;
  // An empty, unreadable or zero length would stop the autoplay for good.
  const int length = StrToIntDef(Trim(message), 0);
  RestartTimer(length > 0 ? length : kAutoPlayInterval);
}

void TXMLBoard::BoardMessage(std::string& message) {
  if (message == boardcode::StopAutoPlay) {
    StopTimer();
  } else if (message == boardcode::SpeedMenu) {
    if (!menu_) return;
    const ScreenPoint at = Current<ScreenService>().CursorPos();
    menu_->Popup(at.x, at.y);
  } else if (message == boardcode::AutoPlay) {
    RestartTimer(kAutoPlayInterval);
  } else if (message == "MAIN" || message == boardcode::ReferenceLine) {
    if (TBoard* board = Board()) board->SetShowNumbers(true);
    RestartTimer(kAutoPlayInterval);
  } else if (message == "DRAWIT") {
    PaintButtons();
  } else if (message.starts_with(messagenames::PlaySoundWord)) {
    PlaySound(message);
  } else if (message.starts_with(boardcode::Comment)) {
    std::string named = std::string(boardcode::Comment) + Name + "_" + message.substr(boardcode::Comment.size());
    SendToPage(named);
  } else if (message.starts_with(boardcode::NetworkCoordinate) || message.starts_with(boardcode::Coordinate) ||
             message.starts_with(boardcode::Captured) || message.starts_with(boardcode::CurrentStep)) {
    SendToPage(message);
    // A reason shown for a refused move goes once the board moves on.
    if (message.starts_with(boardcode::CurrentStep) && std::exchange(refusalShown_, false)) {
      std::string cleared(messagenames::NetMessageWord);
      SendToPage(cleared);
    }
  } else if (message.starts_with(refusal::Mark)) {
    // Why a move was refused goes to the reader's status bar; the page is
    // left as it is.
    std::string notice = std::string(messagenames::NetMessageWord) + refusal::Reason(message);
    SendToPage(notice);
    refusalShown_ = true;
  }
}

void TXMLBoard::AutoPlayTick() {
  TBoard* board = Board();
  if (!board || pageBoard_->CurrentStep() == pageBoard_->StepCount()) {
    StopTimer();
    return;
  }
  board->Navigate(TStepList::NavForward);
  PaintBoard();
}

void TXMLBoard::SpeedMenuClick(const std::string& caption) {
  StopTimer();
  if (caption == kShowAxis || caption == kHideAxis) {
    SetShowAxis(caption == kShowAxis);
    return;
  }
  if (pageBoard_->CurrentStep() == pageBoard_->StepCount()) return;
  for (const Speed& speed : kSpeeds)
    if (caption == speed.caption) RestartTimer(speed.ms);
}

void TXMLBoard::ToggleAutoPlay() {
  if (timer_ && timer_->Enabled()) StopTimer();
  else RestartTimer(kScriptAutoPlayInterval);
}

// Loading.

namespace {

// The bytes a line of moves holds: its moves with their texts and the
// lines of their variations.
std::int64_t LineBytes(const TStepList& line) {
  std::int64_t bytes = 0;
  for (int n = 1; n <= line.Count(); ++n) {
    const TSingleStep& step = line.StepAt(n);
    bytes += static_cast<std::int64_t>(sizeof(TSingleStep) + sizeof(std::unique_ptr<TSingleStep>)) +
             HeldBytes(step.Comment) + HeldBytes(step.Marks) + HeldBytes(step.ExtraStones);
    for (int v = 0; v < step.VariationCount(); ++v)
      bytes += static_cast<std::int64_t>(sizeof(TStepList)) + LineBytes(step.Variation(v));
  }
  return bytes;
}

}  // namespace

std::int64_t TXMLBoard::RecordBytes(const TQipu& Record) {
  std::int64_t bytes = LineBytes(Record) + HeldBytes(Record.MainText) + HeldBytes(Record.SolutionText);
  for (const std::string& text : Record.RefTexts) bytes += HeldBytes(text);
  for (const std::string* text : {&Record.GameDate, &Record.White, &Record.Black, &Record.Remarks, &Record.GameName,
                                  &Record.Commentator, &Record.Komi, &Record.Result})
    bytes += HeldBytes(*text);
  return bytes;
}

// The position is emptied; with a panel the strip is detached while the
// record loads and goes to the start step, and the solution and reference
// buttons follow whether the record has those lines: a record that could
// not be read has none. The page then hears the main line's length. A
// reading error comes out after that.
template <class Load>
void TXMLBoard::Loading(Load&& load) {
  TBoard* board = Board();
  if (!board) return;
  board->ResetPosition();
  std::exception_ptr failure;
  TButtonContainer* strip = pageBoard_->Buttons();
  pageBoard_->SetButtons(nullptr);
  try {
    load();
  } catch (...) {
    failure = std::current_exception();
  }
  // A record past the text budget is not kept: the board is empty, and the
  // load a script error.
  try {
    recordHeld_.Resize(RecordBytes(board->Record()));
  } catch (...) {
    failure = std::current_exception();
    board->ClearAll();
    TQipu& record = board->Record();
    record.MainText.clear();
    record.SolutionText.clear();
    record.RefTexts.fill({});
    recordHeld_.Resize(RecordBytes(record));
  }
  if (strip) {
    pageBoard_->SetButtons(strip);
    const auto offer = [&](std::string_view name, bool lineThere) {
      if (lineThere && !failure) strip->EnableButton(name);
      else strip->DisableButton(name);
    };
    offer("SOLUTION", board->HasSolution());
    offer("NEXTREF", board->HasReferences());
    offer("PREREF", board->HasReferences());
  }
  std::string count = std::string(boardcode::TotalSteps) + IntToStr(board->Record().Count());
  SendToPage(count);
  if (failure) std::rethrow_exception(failure);
}

void TXMLBoard::LoadFromStream(TMemoryStream& Stream) {
  Loading([&] { pageBoard_->LoadFromStream(Stream); });
}

void TXMLBoard::LoadFromString(std::string_view moves) {
  Loading([&] { pageBoard_->LoadMoves(moves); });
}

void TXMLBoard::LoadFromFile(std::string_view name) {
  const auto file = pagefiles::RecordFile(name, pagefiles::Use::Read);
  if (!file) return;
  Loading([&] { pageBoard_->LoadFromFile(*file); });
}
