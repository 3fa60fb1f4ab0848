#include "pageobjects/shapes/vgshap.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/workaccount.h"
#include "base/pagefiles.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"
#include "platform/eventguard.h"
#include "platform/vectorengine.h"
#include "script/values/workmeter.h"

namespace {

constexpr int kTickMs = 10;
// Showing the picture goes over its pixels twice: setting their
// transparency, then copying them onto the page.
constexpr std::int64_t kPassesToShow = 2;
// Noting what the host shows under the picture goes over its pixels up to
// three times more: copying them, and comparing them with the picture and
// with what was under it before. Drawing it under the items is one more.
constexpr std::int64_t kPassesToNoteUnder = 3;
constexpr int kInitialSide = 50;
constexpr std::string_view kItemOpen = "<NEWITEM";
constexpr std::string_view kItemClose = "</NEWITEM>";

int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<std::string> SplitAtBars(std::string_view text) {
  std::vector<std::string> lines;
  // Each search starts on the character after a bar, so it need not walk
  // the text from its beginning again.
  for (std::size_t bar = gbk::find(text, '|'); bar != std::string_view::npos; bar = gbk::find(text, '|')) {
    lines.emplace_back(text.substr(0, bar));
    text.remove_prefix(bar + 1);
  }
  lines.emplace_back(text);
  return lines;
}

std::optional<std::filesystem::path> ExistingScriptFile(const std::string& path) {
  std::optional<std::filesystem::path> file = pagefiles::InDataOrSystem(path, pagefiles::Use::Read);
  std::error_code error;
  if (!file || !std::filesystem::is_regular_file(*file, error)) return std::nullopt;
  return file;
}

}  // namespace

TVGShap::BusyScope::~BusyScope() {
  if (--shape_.busy_ == 0) {
    shape_.retiredItems_.clear();
    shape_.retiredBitmaps_.clear();
  }
}

TVGShap::TVGShap() : bitmap_(std::make_unique<TBitmap>(kInitialSide, kInitialSide, pf32bit)), ticker_(kTickMs) {
  ticker_.SetOnTimer([this] {
    bool room = true;
    RunShowingErrors([&] { room = TimerTick(); });
    return room;
  });
}

TVGShap::~TVGShap() = default;

// Loading.

void TVGShap::LoadFromText(const std::string& text) {
  if (text.empty()) return;
  script::ChargeLines(text);
  textRights_.Take(std::nullopt);
  ReadShapeText(SplitAtBars(DecodeQuotEntity(text)));
}

void TVGShap::LoadFromStream(TMemoryStream& stream, PageRights source) {
  script::ChargeLines(stream.Bytes());
  TStringList lines;
  lines.SetText(stream.Bytes());
  if (lines.Count() == 0) return;
  textRights_.Take(source);
  ReadShapeText(lines.Lines());
}

void TVGShap::LoadFromFile(const std::string& path) {
  std::optional<std::filesystem::path> file = ExistingScriptFile(path);
  if (!file) return;
  TMemoryStream stream(ReadFileBytes(*file));
  LoadFromStream(stream, PageRights::None());
}

void TVGShap::SendOut(std::string& text) {
  const SentRights sent(textRights_.Held());
  if (OnSendOut) OnSendOut(text);
}

std::unique_ptr<TSingleDrawItem> TVGShap::NewItem() {
  auto item = std::make_unique<TSingleDrawItem>();
  item->OnImageRequest = [this](TBitmap& bitmap, const std::string& name) { ForwardImageRequest(bitmap, name); };
  item->OnItemEvent = [this](std::string& text) { ItemEvent(text); };
  item->OnLoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t flag) {
    ForwardLoadStream(name, stream, flag);
  };
  item->ShapeFrameBytes = &frameBytes_;
  item->AttachBitmap(*bitmap_);
  return item;
}

// Reading a drawing is one paint: its items draw as they are read.
void TVGShap::ReadShapeText(const std::vector<std::string>& lines) {
  DrawBudget::Paint paint;
  BusyScope busy(*this);
  DropItems();
  std::unique_ptr<TSingleDrawItem> open;
  std::string body;
  for (const std::string& raw : lines) {
    std::string line = Trim(raw);
    if (line.empty() || line.starts_with("//")) continue;
    std::string upper = gbk::upper(line);
    if (upper.starts_with(kItemOpen)) {
      // An item still open is dropped.
      open = NewItem();
      body.clear();
      open->ReadAttributes(line);
    } else if (upper == kItemClose) {
      if (open && !body.empty()) {
        open->SetProgram(body);
        items_.Add(std::move(open));
      }
      open.reset();
    } else if (open) {
      body += line + "|";
    }
  }
  Rebuild();
  SwitchTimerOn();
}

void TVGShap::DropItems() {
  hotItem_ = nullptr;
  ++generation_;
  auto old = items_.TakeAll();
  if (busy_ > 0) std::move(old.begin(), old.end(), std::back_inserter(retiredItems_));
}

void TVGShap::ReplaceBitmap(std::unique_ptr<TBitmap> fresh) {
  for (const auto& item : items_) item->AttachBitmap(*fresh);
  if (under_ && (under_->Width() != fresh->Width() || under_->Height() != fresh->Height())) under_.reset();
  if (busy_ > 0) retiredBitmaps_.push_back(std::move(bitmap_));
  bitmap_ = std::move(fresh);
}

void TVGShap::Rebuild() {
  // Items whose programs would pass the text budget go: the drawing is
  // empty, and the load that made them a script error.
  std::exception_ptr refusal;
  try {
    held_.Resize(ItemsBytes());
  } catch (...) {
    refusal = std::current_exception();
    DropItems();
    held_.Resize(0);
  }
  // A drawing too large for any paint is drawn empty: it holds no pixels.
  const bool drawable = Current<DrawBudget>().Fits(Area());
  ReplaceBitmap(drawable ? std::make_unique<TBitmap>(width_, height_, pf32bit) : std::make_unique<TBitmap>());
  Changed = true;
  Repaint();
  if (refusal) std::rethrow_exception(refusal);
}

std::int64_t TVGShap::ItemsBytes() const {
  std::int64_t bytes = 0;
  for (const auto& item : items_) {
    bytes += sizeof(TSingleDrawItem);
    for (const std::string* text : {&item->MainProgram, &item->MouseInProgram, &item->ONCLICK, &item->IDNAME,
                                    &item->MouseInSound, &item->MouseOutSound})
      bytes += HeldBytes(*text);
    if (item->Program) bytes += static_cast<std::int64_t>(sizeof(PreparedDrawProgram)) + item->Program->HeldBytes();
    for (const TFrameNode& frame : item->Frames)
      bytes += static_cast<std::int64_t>(sizeof(TFrameNode)) + HeldBytes(frame.Program);
  }
  return bytes;
}

std::int64_t TVGShap::Area() const { return std::int64_t{std::max(width_, 0)} * std::max(height_, 0); }

// Replacing bodies, showing and hiding.

void TVGShap::ReplaceItemProgram(const std::string& names, const std::string& programs) {
  if (programs.empty() || items_.Empty() || TrimView(names).empty()) return;
  BusyScope busy(*this);
  std::string rest = Trim(names);
  if (rest[0] != '[') {
    TSingleDrawItem* item = items_.Find(rest);
    if (!item) return;
    textRights_.Take(std::nullopt);
    item->SetProgram(DecodeQuotEntity(programs));
    Rebuild();
    return;
  }
  // "[a][b]" paired with "[body a][body b]".
  std::string_view left = rest, bodies = programs;
  bool found = false;
  while (!left.empty()) {
    left.remove_prefix(1);
    std::string name = CutItem(left, ']');
    bodies = TrimView(bodies);
    // Fewer bodies than names: stop here, neither rebuilt nor repainted.
    if (bodies.empty()) return;
    bodies.remove_prefix(1);
    std::string body = CutItem(bodies, ']');
    if (TSingleDrawItem* item = items_.Find(name)) {
      textRights_.Take(std::nullopt);
      item->SetProgram(DecodeQuotEntity(body));
      found = true;
    }
  }
  if (found) Rebuild();
}

void TVGShap::ReplaceItemProgramFromStream(const std::string& name, TMemoryStream& stream, PageRights source) {
  if (name.empty() || items_.Empty()) return;
  TSingleDrawItem* item = items_.Find(name);
  if (!item) return;
  BusyScope busy(*this);
  textRights_.Take(source);
  item->SetProgramFromStream(stream);
  Rebuild();
}

void TVGShap::ReplaceItemProgramFromFile(const std::string& name, const std::string& path, std::uint8_t) {
  std::optional<std::filesystem::path> file = ExistingScriptFile(path);
  if (!file || name.empty() || items_.Empty()) return;
  TSingleDrawItem* item = items_.Find(name);
  if (!item) return;
  BusyScope busy(*this);
  textRights_.Take(PageRights::None());
  item->SetProgramFromFile(*file);
  Rebuild();
}

bool TVGShap::ForEachNamed(const std::string& names, const std::function<void(TSingleDrawItem&)>& action) {
  std::string rest = Trim(names);
  if (items_.Empty() || rest.empty()) return false;
  BusyScope busy(*this);
  if (rest[0] != '[') {
    TSingleDrawItem* item = items_.Find(rest);
    if (item) action(*item);
    return item != nullptr;
  }
  bool found = false;
  for (std::string_view left = rest; !left.empty();) {
    left.remove_prefix(1);
    if (TSingleDrawItem* item = items_.Find(CutItem(left, ']'))) {
      action(*item);
      found = true;
    }
  }
  return found;
}

void TVGShap::ShowItems(const std::string& names) {
  if (!ForEachNamed(names, [](TSingleDrawItem& item) { item.SetVisible(true); })) return;
  Refresh();
  Wake();
}

void TVGShap::HideItems(const std::string& names) {
  if (ForEachNamed(names, [](TSingleDrawItem& item) { item.SetVisible(false); })) Refresh();
}

// Geometry.

void TVGShap::SetCanvas(TCanvas* canvas) {
  canvas_ = canvas;
  if (canvas_) Repaint();
}

void TVGShap::SetWidth(int value) {
  if (!SetIfChanged(width_, value)) return;
  Rebuild();
}

void TVGShap::SetHeight(int value) {
  if (!SetIfChanged(height_, value)) return;
  Rebuild();
}

void TVGShap::SetVisible(bool value) {
  if (!SetIfChanged(visible_, value)) return;
  // Hiding paints nothing: the host repaints the area.
  if (visible_) Repaint();
}

// Painting.

void TVGShap::RenderItems() {
  BusyScope busy(*this);
  const unsigned generation = generation_;
  VectorDrawing drawing(*bitmap_);
  for (TSingleDrawItem* item : ItemsNow()) {
    if (Reloaded(generation)) break;
    if (item->Visible()) item->Render();
  }
}

// A shape that misses the canvas does no work: it draws what changed once
// it shows, so that one scrolled away costs its ticks nothing but a wake.
void TVGShap::Repaint() {
  outOfSight_ = true;
  if (!visible_ || width_ <= 0 || height_ <= 0 || !canvas_ || DrawsNothing()) return;
  int offset = 0;
  if (OnGetScrollOffset) OnGetScrollOffset(offset);
  const std::int64_t x = left_, y = std::int64_t{top_} - offset;
  const TRect room = canvas_->ClipRect();
  if (x >= room.Right || y >= room.Bottom || x + width_ <= room.Left || y + height_ <= room.Top) return;
  outOfSight_ = false;
  DrawBudget::Paint paint;
  if (!TakeShowing()) return;
  BusyScope busy(*this);
  RenderChanges();
  BitmapAlphaTransparency(*bitmap_, 255);
  if (canvas_) canvas_->Draw(ClampToInt(x), ClampToInt(y), *bitmap_);
}

// A drawing out of the band does no work: it draws what changed once it
// shows. One whose items draw nothing (none, or all hidden) leaves its
// host's picture as it is, as Repaint does, rather than its blank (black)
// bitmap; where the items of one that draws leave its picture blank, what
// the host painted under it shows.
void TVGShap::PaintTo(int x, int w, int bandTop, int bandHeight, int scrollOffset, TCanvas& canvas) {
  if (!visible_ || DrawsNothing()) return;
  const std::int64_t top = std::int64_t{top_} - scrollOffset;
  if (x > std::int64_t{left_} + width_ || left_ > std::int64_t{x} + w || top + height_ < bandTop ||
      top > std::int64_t{bandTop} + bandHeight)
    return;
  outOfSight_ = false;
  if (!TakeShowing()) return;
  BusyScope busy(*this);
  const int y = ClampToInt(top);
  if (!NoteWhatIsUnder(canvas, left_, y)) return;
  RenderChanges();
  BitmapAlphaTransparency(*bitmap_, 0);
  canvas.Draw(left_, y, *bitmap_);
}

void TVGShap::RenderChanges() {
  if (!Changed) return;
  const TBitmap* under = Backdrop ? Backdrop.get() : under_.get();
  if (under && Current<DrawBudget>().Take(Area())) bitmap_->Canvas().Draw(0, 0, *under);
  RenderItems();
  Changed = false;
}

namespace {

// Whether two pictures of one size show the same colours (the fourth byte
// of 32-bit pixels, which no canvas shows, aside).
bool SameColours(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
  const int bytes = a.BytesPerPixel();
  for (int y = 0; y < a.Height(); ++y) {
    const std::uint8_t *p = a.ScanLine(y), *q = b.ScanLine(y);
    for (int x = 0; x < a.Width(); ++x, p += bytes, q += bytes)
      if (std::memcmp(p, q, 3) != 0) return false;
  }
  return true;
}

}  // namespace

bool TVGShap::NoteWhatIsUnder(TCanvas& canvas, int x, int y) {
  // Without room for the copy and its comparisons the picture shows as it
  // is.
  if (bitmap_->Empty() || !Current<DrawBudget>().Take(kPassesToNoteUnder * Area())) return true;
  const int w = bitmap_->Width(), h = bitmap_->Height();
  std::unique_ptr<TBitmap> shown;
  try {
    shown = std::make_unique<TBitmap>(w, h, pf32bit);
  } catch (const EOutOfResources&) {
    return true;
  }
  shown->Canvas().CopyRect({0, 0, w, h}, canvas,
                           {x, y, ClampToInt(std::int64_t{x} + w), ClampToInt(std::int64_t{y} + h)});
  if (!Changed && SameColours(*shown, *bitmap_)) return false;
  if (!under_ || !SameColours(*shown, *under_)) {
    under_ = std::move(shown);
    Changed = true;
  }
  return true;
}

bool TVGShap::DrawsNothing() const {
  return std::ranges::none_of(items_, [](const auto& item) { return item->Visible(); });
}

bool TVGShap::TakeShowing() {
  if (Current<DrawBudget>().Take(kPassesToShow * Area()) && limits::Charge(limits::kShapeRepaintSteps)) return true;
  Wake();
  return false;
}

void TVGShap::Refresh() {
  Changed = true;
  Repaint();
}

void TVGShap::ForwardImageRequest(TBitmap& bitmap, const std::string& name) {
  if (OnImageRequest) OnImageRequest(bitmap, name);
}

void TVGShap::ForwardLoadStream(const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t flag) {
  if (OnLoadStream) OnLoadStream(name, stream, flag);
}
