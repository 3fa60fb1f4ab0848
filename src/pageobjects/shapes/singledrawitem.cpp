#include "pageobjects/shapes/singledrawitem.h"

#include <array>
#include <string_view>

#include "base/gbk.h"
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
void AddBodyLines(std::string text, std::vector<std::string>& lines) {
  while (!TrimView(text).empty()) lines.push_back(CutItem(text, '|'));
}

}  // namespace

TSingleDrawItem::TSingleDrawItem(std::unique_ptr<VectorEngine> engine) : Engine(std::move(engine)) {}

void TSingleDrawItem::AttachBitmap(TBitmap& bitmap) {
  target_ = &bitmap;
  Engine->Attach(bitmap);
}

void TSingleDrawItem::ReadAttributes(std::string openingLine) {
  // Keys are tested in this order, each as a prefix of the remaining text,
  // so a word that only begins with a key is read as that key.
  enum Key {
    IdName,
    KeyX,
    KeyY,
    Width,
    Height,
    SelfWidth,
    SelfHeight,
    CanDrag,
    KeyVisible,
    Mode,
    Period,
    OnClick,
    FollowX,
    FollowY,
    FollowFull,
    FollowRatio
  };
  static constexpr std::array<std::string_view, 16> kKeys = {"IDNAME",
                                                             "X",
                                                             "Y",
                                                             "WIDTH",
                                                             "HEIGHT",
                                                             "SELFWIDTH",
                                                             "SELFHEIGHT",
                                                             "CANDRAG",
                                                             "VISIBLE",
                                                             "ANIMATIONMODE",
                                                             "ANIMATIOND",
                                                             "ONCLICK",
                                                             "MOUSEFOLLOWX",
                                                             "MOUSEFOLLOWY",
                                                             "MOUSEFOLLOWFULL",
                                                             "MOUSEFOLLOWRATIO"};
  std::string text = std::move(openingLine);
  if (!text.empty() && text.back() == '>') text.pop_back();
  CutItem(text, ' ');  // the "<NEWITEM" word
  while (!TrimView(text).empty()) {
    std::string upper = gbk::upper(TrimView(text));
    std::size_t key = 0;
    while (key < kKeys.size() && !upper.starts_with(kKeys[key])) ++key;
    if (key == kKeys.size()) {
      CutItem(text, ' ');
      continue;
    }
    CutItem(text, '=');
    std::string value = CutItem(text, ' ');
    switch (static_cast<Key>(key)) {
      case IdName: IDNAME = value; break;
      case KeyX: X = StrToInt(value); break;
      case KeyY: Y = StrToInt(value); break;
      case Width: WIDTH = StrToInt(value); break;
      case Height: HEIGHT = StrToInt(value); break;
      case SelfWidth: SELFWIDTH = StrToFloat(value); break;
      case SelfHeight: SELFHEIGHT = StrToFloat(value); break;
      case CanDrag: CANDRAG = IsYes(value); break;
      case KeyVisible: visible_ = IsYes(value); break;
      case Mode: ANIMATIONMODE = static_cast<std::uint8_t>(StrToInt(value)); break;
      case Period: ANIMATIOND = StrToInt(value); break;
      case OnClick: ONCLICK = value; break;
      case FollowX: MOUSEFOLLOWX = IsYes(value); break;
      case FollowY: MOUSEFOLLOWY = IsYes(value); break;
      case FollowFull: MOUSEFOLLOWFULL = IsYes(value); break;
      case FollowRatio: MOUSEFOLLOWRATIO = StrToFloat(value); break;
    }
  }
}

void TSingleDrawItem::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  if (visible_) RenderIfChanged();
}

void TSingleDrawItem::RenderIfChanged() {
  if (!visible_ || !target_ || !ProgramLines) return;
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
  if (ProgramLines) ProgramLines->Clear();
  else ProgramLines = std::make_unique<TStringList>();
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
  auto stream = std::make_unique<TMemoryStream>();
  OnLoadStream(member, stream, 0);
  if (!stream || stream->Size() == 0) return;
  TStringList list;
  list.SetText(stream->Bytes());
  stream->Clear();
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
    if (!stream || stream->Size() == 0) {
      Current<DialogService>().ShowMessage("Animate data error @ frame" + IntToStr(static_cast<int>(Frames.size())) +
                                           ", load process exit!");
      Frames.clear();
      return;
    }
    TStringList program;
    program.SetText(stream->Bytes());
    Frames.push_back({start, program.Text()});
    stream->Clear();
  }
}

void TSingleDrawItem::ClearFrames() {
  Frames.clear();
  CurrentFrame = 0;
  Playing = false;
}
