#include "shell/sounds/backgroundsound.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "base/installnames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "package/zippackage.h"
#include "viewer/media/booksounds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEndDelayMs = 100;
constexpr int kHeaderLines = 3;

// The host file of an entry's package: pages and the shelf name it by its
// full path, and it is read only when it is a file inside the install
// folder (links followed); nothing for any other, which the list neither
// takes, keeps nor plays.
std::optional<fs::path> PackageFile(const std::string& systemPath) {
  std::optional<fs::path> file = pagefiles::Opened(systemPath);
  if (!file || !paths::IsRegularFile(*file)) return std::nullopt;
  return file;
}

// The lines of a file, without their CR LF.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string bytes = ReadFileBytes(paths::HostPath(path));
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Unscramble(const std::string& line) {
  auto text = UnscrambleText(line);
  if (!text) throw EConvertError("damaged line");
  return *text;
}

TBackGroundNode ParseEntry(const std::string& text) {
  std::string rest = text;
  TBackGroundNode node;
  node.Index = StrToInt(CutItem(rest, '|'));
  node.Id = CutItem(rest, '|');
  node.Package = CutItem(rest, '|');
  node.Member = CutItem(rest, '|');
  return node;
}

std::string EntryText(const TBackGroundNode& node) {
  return IntToStr(node.Index) + "|" + node.Id + "|" + node.Package + "|" + node.Member + "|";
}

// Whether the entry's line reads back as the same entry. A field that ends
// in a lone GBK lead byte would take the "|" after it as its trail byte,
// and one that begins with a double quote but is not one quoted item would
// be cut at its closing quote; no book gives such fields, and the list
// keeps only entries it can store.
bool Storable(const TBackGroundNode& node) {
  const TBackGroundNode read = ParseEntry(EntryText(node));
  return read.Index == node.Index && read.Id == node.Id && read.Package == node.Package && read.Member == node.Member;
}

// Rounds to the nearest whole number, halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TBackGroundSound::TBackGroundSound(std::unique_ptr<BackgroundPlayer> Player) : player_(std::move(Player)) {
  player_->OnDone = [this] { TrackEnded(); };
  Timer.SetEnabled(false);
  Timer.SetInterval(kEndDelayMs);
  Timer.SetOnTimer([this] { TimerTick(); });
}

TBackGroundSound::~TBackGroundSound() {
  Timer.SetEnabled(false);
  if (player_->GetStatus() == BackgroundPlayer::kPlaying) SavedPosition = player_->GetPosition();
  player_->OnDone = nullptr;
  try {
    SaveList(paths::AppDir() + installnames::SystemFile(installnames::SoundListFile));
  } catch (const std::exception&) {
    // A list that cannot be written is lost; the reader still ends.
  }
}

void TBackGroundSound::LoadList(const std::string& Path) {
  std::error_code ec;
  if (Path.empty() || !fs::exists(paths::HostPath(Path), ec)) return;
  const std::vector<std::string> lines = ReadLines(Path);
  if (static_cast<int>(lines.size()) <= kHeaderLines) return;
  bool dropped = false;
  try {
    const int current = StrToInt(Unscramble(lines[0]));
    const std::int64_t saved = StrToInt(Unscramble(lines[1]));
    const int mode = StrToInt(Unscramble(lines[2]));
    CurrentIndex = current;
    SavedPosition = saved;
    Mode = mode;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
      TBackGroundNode node = ParseEntry(Unscramble(lines[i]));
      if (PackageFile(node.Package) && Storable(node)) Entries.push_back(std::move(node));
      else dropped = true;
    }
  } catch (const EConvertError&) {
    // The list keeps the entries before the damaged line.
  }
  if (dropped) SaveList(Path);
}

void TBackGroundSound::SaveList(const std::string& Path) const {
  const fs::path file = paths::HostPath(Path);
  if (Entries.empty()) {
    std::error_code ec;
    fs::remove(file, ec);
    return;
  }
  std::string bytes;
  auto line = [&](const std::string& text) { bytes += ScrambleText(text) + "\r\n"; };
  line(IntToStr(CurrentIndex));
  line(IntToStr(SavedPosition));
  line(IntToStr(Mode));
  for (const TBackGroundNode& node : Entries) line(EntryText(node));
  WriteFileBytes(file, bytes);
}

bool TBackGroundSound::AddEntry(const std::string& Entry) {
  TBackGroundNode node = ParseEntry(Entry);
  if (!Storable(node) || !PackageFile(node.Package)) return false;
  for (const TBackGroundNode& listed : Entries)
    if (listed.Id == node.Id && listed.Index == node.Index) return false;
  Entries.push_back(std::move(node));
  return true;
}

void TBackGroundSound::PlayEntry(int Position) {
  if (Position < 0 || Position >= Count()) return;
  const TBackGroundNode& node = Entries[Position];
  const std::optional<fs::path> package = PackageFile(node.Package);
  if (!package) return;
  player_->Stop();
  // The end event of the sound just stopped must not advance the list.
  Timer.SetEnabled(false);
  Stream.Clear();
  {
    TZIPPackage zip(true);
    zip.Open(paths::SystemPath(*package));
    zip.ExtractToStream(Stream, node.Member + ".ogg");
    if (zip.Trailer.Version >= kFirstSwappedVersion) SwapOggBlocks(Stream);
    zip.Close();
  }
  Stream.SetPosition(0);
  player_->Play(&Stream);
  CurrentIndex = Position;
}

void TBackGroundSound::Play() {
  if (player_->GetStatus() == BackgroundPlayer::kPaused) {
    player_->Resume();
    return;
  }
  if (Mode >= 0) {
    PlayEntry(Mode);
  } else if (CurrentIndex == -1) {
    PlayEntry(0);
  } else {
    PlayEntry(CurrentIndex);
    // A sound whose length is unknown (0) cannot be sought in per cent.
    if (SavedPosition != -1) {
      const std::int64_t length = player_->GetLength();
      if (length > 0) player_->JumpTo(RoundHalfEven(static_cast<double>(SavedPosition) * 100 / length));
    }
  }
}

void TBackGroundSound::Stop() { player_->Pause(); }

void TBackGroundSound::Move(int idle, int playing) {
  switch (player_->GetStatus()) {
    case BackgroundPlayer::kPaused: player_->Resume(); break;
    case BackgroundPlayer::kPlaying:
      CurrentIndex = playing;
      player_->Stop();
      break;
    default:
      SavedPosition = -1;
      PlayEntry(idle);
      break;
  }
}

void TBackGroundSound::PlayNext() { Move(CurrentIndex + 1 >= Count() ? 0 : CurrentIndex + 1, CurrentIndex); }

void TBackGroundSound::PlayPrevious() {
  Move(CurrentIndex == 0 ? Count() - 1 : CurrentIndex - 1, CurrentIndex == 0 ? Count() - 2 : CurrentIndex - 2);
}

void TBackGroundSound::PlayFirst() { Move(0, -1); }

void TBackGroundSound::PlayLast() { Move(Count() - 1, Count() - 2); }

void TBackGroundSound::SetVolume(int Value) { player_->SetVolume(Value); }

void TBackGroundSound::TrackEnded() { Timer.SetEnabled(true); }

void TBackGroundSound::TimerTick() {
  Timer.SetEnabled(false);
  if (Mode == -1) PlayNext();
  else Play();
}

void TBackGroundSound::Clear() { Entries.clear(); }
