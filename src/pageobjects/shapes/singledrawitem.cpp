#include "pageobjects/shapes/singledrawitem.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/dialogs.h"

namespace {

constexpr std::string_view kFramesOpen = "<ANI>";
constexpr std::string_view kFramesClose = "</ANI>";
constexpr std::string_view kMouseInOpen = "<MOUSEIN>";
constexpr std::string_view kMouseInClose = "</MOUSEIN>";
constexpr std::string_view kLoopMarker = "LOOP";
constexpr std::string_view kAutoPlayMarker = "AUTOPLAY";

bool IsYes(std::string_view value) { return gbk::equalsNoCase(value, "YES"); }

// Cuts "|"-separated body lines off `text`.
void AddBodyLines(std::string_view text, std::vector<std::string>& lines) {
  while (!TrimView(text).empty()) lines.push_back(CutItem(text, '|'));
}

}  // namespace

TSingleDrawItem::TSingleDrawItem(std::unique_ptr<VectorEngine> engine) : Engine(std::move(engine)) {}

TSingleDrawItem::~TSingleDrawItem() { ClearFrames(); }

void TSingleDrawItem::HoldFrameBytes(std::size_t bytes) {
  frameBytes_ += bytes;
  if (ShapeFrameBytes) *ShapeFrameBytes += bytes;
}

void TSingleDrawItem::AttachBitmap(TBitmap& bitmap) {
  target_ = &bitmap;
  Engine->Attach(bitmap);
}

void TSingleDrawItem::ReadAttributes(std::string openingLine) {
  using Value = const std::string&;
  // Keys are tested in this order, each as a prefix of the remaining text,
  // so a word that only begins with a key is read as that key.
  const std::pair<std::string_view, std::function<void(Value)>> keys[] = {
      {"IDNAME", [&](Value v) { IDNAME = v; }},
      {"X", [&](Value v) { X = StrToInt(v); }},
      {"Y", [&](Value v) { Y = StrToInt(v); }},
      {"WIDTH", [&](Value v) { WIDTH = StrToInt(v); }},
      {"HEIGHT", [&](Value v) { HEIGHT = StrToInt(v); }},
      {"SELFWIDTH", [&](Value v) { SELFWIDTH = StrToFloat(v); }},
      {"SELFHEIGHT", [&](Value v) { SELFHEIGHT = StrToFloat(v); }},
      {"CANDRAG", [&](Value v) { CANDRAG = IsYes(v); }},
      {"VISIBLE", [&](Value v) { visible_ = IsYes(v); }},
      {"ANIMATIONMODE", [&](Value v) { ANIMATIONMODE = static_cast<std::uint8_t>(StrToInt(v)); }},
      {"ANIMATIOND", [&](Value v) { ANIMATIOND = StrToInt(v); }},
      {"ONCLICK", [&](Value v) { ONCLICK = v; }},
      {"MOUSEFOLLOWX", [&](Value v) { MOUSEFOLLOWX = IsYes(v); }},
      {"MOUSEFOLLOWY", [&](Value v) { MOUSEFOLLOWY = IsYes(v); }},
      {"MOUSEFOLLOWFULL", [&](Value v) { MOUSEFOLLOWFULL = IsYes(v); }},
      {"MOUSEFOLLOWRATIO", [&](Value v) { MOUSEFOLLOWRATIO = StrToFloat(v); }},
  };
  // Only as much of the rest as the longest key is compared, so that a
  // line of many words is read in one pass.
  std::size_t longestKey = 0;
  for (const auto& key : keys) longestKey = std::max(longestKey, key.first.size());
  std::string_view text = openingLine;
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  CutItem(text, ' ');  // the "<NEWITEM" word
  while (!TrimView(text).empty()) {
    const std::string upper = gbk::upper(TrimView(text).substr(0, longestKey));
    const auto* key =
        std::find_if(std::begin(keys), std::end(keys), [&](const auto& k) { return upper.starts_with(k.first); });
    if (key == std::end(keys)) {
      CutItem(text, ' ');
      continue;
    }
    CutItem(text, '=');
    key->second(CutItem(text, ' '));
  }
}

void TSingleDrawItem::SetVisible(bool value) {
  if (!SetIfChanged(visible_, value)) return;
  if (visible_) RenderIfChanged();
}

void TSingleDrawItem::RenderIfChanged() {
  if (!visible_ || !target_ || !Program) return;
  if (Changed) Render();
  Changed = false;
}

void TSingleDrawItem::SetProgram(const std::string& body) {
  if (TrimView(body).empty()) return;
  std::vector<std::string> lines;
  AddBodyLines(body, lines);
  ReadBody(lines);
}

void TSingleDrawItem::SetProgramFromStream(TMemoryStream& stream) {
  ClearFrames();
  TStringList list;
  list.SetText(stream.Bytes());
  if (list.Count() == 0) return;
  std::vector<std::string> lines;
  for (const std::string& line : list.Lines()) AddBodyLines(line, lines);
  ReadBody(lines);
}

void TSingleDrawItem::SetProgramFromFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  TMemoryStream stream(ReadFileBytes(file));
  SetProgramFromStream(stream);
}

void TSingleDrawItem::ReadBody(const std::vector<std::string>& lines) {
  ClearFrames();
  if (!Program) Program = std::make_unique<PreparedDrawProgram>();
  MouseInSound.clear();
  MouseOutSound.clear();
  std::string frames, mouseIn, main;
  bool inFrames = false, inMouseIn = false;
  for (const std::string& raw : lines) {
    std::string line = Trim(raw);
    if (line.empty() || line.starts_with("//")) continue;
    if (gbk::equalsNoCase(line, kFramesOpen)) inFrames = true;
    else if (gbk::equalsNoCase(line, kFramesClose)) inFrames = false;
    else if (gbk::equalsNoCase(line, kMouseInOpen)) inMouseIn = true;
    else if (gbk::equalsNoCase(line, kMouseInClose)) inMouseIn = false;
    else (inFrames ? frames : inMouseIn ? mouseIn : main) += line + "\r\n";
  }
  MainProgram = Trim(main);
  MouseInProgram = Trim(mouseIn);
  // Prepared now, so that the shape counts it with the item.
  PrepareMain();
  if (!MainProgram.empty()) {
    Changed = true;
    RenderIfChanged();
  }
  if (!TrimView(frames).empty()) {
    LoadFrameList(Trim(frames));
    if (AutoPlay) Play();
  }
}

void TSingleDrawItem::LoadFrameList(const std::string& name) {
  std::string member = Trim(name);
  if (member.empty()) return;
  if (!OnLoadStream) {
    Current<DialogService>().ShowMessage("No path to load the animate data!");
    return;
  }
  // The shape's items hold all they may: this one has said so already.
  const std::size_t shapeBytes = ShapeFrameBytes ? *ShapeFrameBytes : 0;
  if (shapeBytes >= limits::kShapeFrameBytes) return;
  auto stream = std::make_unique<TMemoryStream>();
  OnLoadStream(member, stream, 0);
  if (!stream || stream->Size() == 0) return;
  HoldFrameBytes(static_cast<std::size_t>(stream->Size()));
  // A load that fails keeps its part until the item's program changes, so
  // that the items after it do not read as much again.
  if (shapeBytes + frameBytes_ > limits::kShapeFrameBytes) {
    Current<DialogService>().ShowMessage("Animate data error @ frame0, load process exit!");
    return;
  }
  TStringList list;
  list.SetText(stream->Bytes());
  stream->Clear();
  std::size_t programBytes = 0;
  for (const std::string& raw : list.Lines()) {
    std::string line = Trim(raw);
    if (line.empty()) continue;
    if (line[0] == '<') {
      // "<LOOP>": the first and the last character go, whatever they are.
      std::string word = gbk::upper(Trim(line.substr(1, line.size() >= 2 ? line.size() - 2 : 0)));
      if (word == kLoopMarker) Looping = true;
      else if (word == kAutoPlayMarker) AutoPlay = true;
      continue;
    }
    if (line.starts_with("//")) continue;
    std::size_t blank = gbk::find(line, ' ');
    std::int32_t start = StrToInt(line.substr(0, blank));
    std::string frameMember = blank == std::string::npos ? std::string() : Trim(line.substr(blank + 1));
    if (!stream) stream = std::make_unique<TMemoryStream>();
    OnLoadStream(frameMember, stream, 0);
    if (stream) {
      programBytes += static_cast<std::size_t>(stream->Size());
      HoldFrameBytes(static_cast<std::size_t>(stream->Size()));
    }
    if (!stream || stream->Size() == 0 || programBytes > limits::kFrameProgramBytes ||
        shapeBytes + frameBytes_ > limits::kShapeFrameBytes) {
      Current<DialogService>().ShowMessage("Animate data error @ frame" + IntToStr(static_cast<int>(Frames.size())) +
                                           ", load process exit!");
      Frames.clear();
      ForgetPrepared(Prepared::Frame);
      return;
    }
    // A frame's program is kept with its lines ended alike, made in one
    // pass however many lines it has.
    Frames.push_back({start, LinesText(stream->Bytes())});
    stream->Clear();
  }
}

void TSingleDrawItem::ClearFrames() {
  if (ShapeFrameBytes) *ShapeFrameBytes -= frameBytes_;
  frameBytes_ = 0;
  Frames.clear();
  ForgetPrepared(Prepared::Frame);
  CurrentFrame = 0;
  Playing = false;
}
