/*
 * Runs a borderless, always-on-top animation window that is driven by "ANIMATE" words. A frame
 * list and its pictures are read either from a package or from plain files, and only through
 * pagefiles::Opened. The list's lines go to a lazily made TAnimateBox, whose driver asks this
 * window for each frame's picture. A picture is loaded only when its leading bytes match the kind
 * its name tells.
 */
#include "shell/helperwindows/animatewindow.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "base/wordtable.h"
#include "package/zippackage.h"

namespace fs = std::filesystem;

namespace {

// A JPEG must be longer than two bytes and begin FF D8; anything else must begin "BM".
bool HasSignature(const std::string& bytes, TPictureFormat format) {
  if (format == TPictureFormat::Jpeg) return bytes.size() > 2 && bytes[0] == '\xFF' && bytes[1] == '\xD8';
  return bytes.starts_with("BM");
}

}  // namespace

// The match is anywhere in the upper-cased name, so "A.JPG.BMP" counts as JPEG.
TPictureFormat FrameFormat(const std::string& Name) {
  return gbk::upper(Name).find(".JPG") != std::string::npos ? TPictureFormat::Jpeg : TPictureFormat::Bmp;
}

// White is the transparent colour, so the white that DrawFrame fills in shows the desktop through.
TAnimateWindow::TAnimateWindow() {
  SetCaption("Animate");
  SetBorderStyle(bsNone);
  SetBounds(0, 0, kWidth, kHeight);
  SetStayOnTop(true);
  SetTransparentColor(clWhite);
}

void TAnimateWindow::SetArchiveName(const std::string& Path) { ArchiveName = Trim(Path); }

// With an archive set, a missing or irregular archive, a package that fails to open, or a name it
// does not hold all give nothing, and the plain files are not tried.
std::optional<std::string> TAnimateWindow::ReadNamed(const std::string& Name) {
  if (!ArchiveName.empty()) {
    // Pages name the archive: it is opened only inside the install folder.
    const std::optional<fs::path> archive = pagefiles::Opened(ArchiveName);
    if (!archive || !paths::IsRegularFile(*archive)) return std::nullopt;
    TZIPPackage zip(true);
    if (!zip.OpenQuiet(paths::SystemPath(*archive)) || zip.IndexOf(Name) < 0) return std::nullopt;
    TMemoryStream stream;
    zip.ExtractToStream(stream, Name);
    return std::string(stream.Memory(), static_cast<std::size_t>(stream.Size()));
  }
  // Files are read only inside the install folder.
  std::optional<fs::path> file = pagefiles::Opened(Name);
  std::error_code ec;
  if (!file) return std::nullopt;
  if (!fs::is_regular_file(*file, ec)) return std::nullopt;
  return ReadFileBytes(*file);
}

// A list that cannot be read, or that has no lines, leaves the running frames as they were.
void TAnimateWindow::LoadFrameList(const std::string& Name) {
  const std::optional<std::string> text = ReadNamed(Name);
  if (!text) return;
  TStringList lines;
  lines.SetText(*text);
  FrameLines = lines.Lines();
  if (!FrameLines.empty()) SetFrames(lines.Text());
}

// The box is made on the first call and wired once: its pictures come from LoadFrameImage, and
// each drawn frame calls UpdateShape. Later calls only replace the frames.
void TAnimateWindow::SetFrames(const std::string& Text) {
  if (!Box) {
    Box = std::make_unique<TAnimateBox>();
    Box->SetParent(this);
    Box->SetAlign(alClient);
    Box->SetOnGetImage([this](TBitmap& bitmap, const std::string& name) { LoadFrameImage(bitmap, name); });
    Box->SetLoop(true);
    Box->SetTransparent(false);
    Box->Driver.OnDrawn = [this] { UpdateShape(); };
  }
  Box->SetFrames(Text);
}

void TAnimateWindow::PauseAnimation() {
  if (Box) Box->Pause();
}

void TAnimateWindow::ResumeAnimation() {
  if (Box) Box->Resume();
}

// The signature check runs before decoding, so bytes that are not of the named kind never reach
// LoadFromStream.
void TAnimateWindow::LoadFrameImage(TBitmap& Bitmap, const std::string& Name) {
  const std::optional<std::string> bytes = ReadNamed(Name);
  if (!bytes || !HasSignature(*bytes, FrameFormat(Name))) return;
  TMemoryStream stream;
  stream.WriteString(*bytes);
  stream.SetPosition(0);
  try {
    Bitmap.LoadFromStream(stream);
  } catch (const std::exception&) {
    // A damaged picture leaves the bitmap as it was.
  }
}

// Looks the word up as an exact match and ignores unknown words. START shows the window before
// resuming, and HIDE pauses before hiding. Without a frame list these two only show or hide the
// window.
void TAnimateWindow::Command(const std::string& Word, const std::string& Value) {
  namespace tw = targetwords;
  // The word comes cut from its value and in capitals.
  using AnimateWord = WordEntry<void (*)(TAnimateWindow&, const std::string& Value)>;
  static constexpr AnimateWord kWords[] = {
      {tw::AnimateWidth, [](TAnimateWindow& w, const std::string& v) { w.SetWidth(StrToInt(Trim(v))); }},
      {tw::AnimateHeight, [](TAnimateWindow& w, const std::string& v) { w.SetHeight(StrToInt(Trim(v))); }},
      {tw::AnimateLeft, [](TAnimateWindow& w, const std::string& v) { w.SetLeft(StrToInt(Trim(v))); }},
      {tw::AnimateTop, [](TAnimateWindow& w, const std::string& v) { w.SetTop(StrToInt(Trim(v))); }},
      {tw::AnimateArchiveName, [](TAnimateWindow& w, const std::string& v) { w.SetArchiveName(v); }},
      {tw::AnimateFileName, [](TAnimateWindow& w, const std::string& v) { w.LoadFrameList(v); }},
      {tw::AnimateStart,
       [](TAnimateWindow& w, const std::string&) {
         w.Show();
         w.ResumeAnimation();
       }},
      {tw::AnimateSuspend, [](TAnimateWindow& w, const std::string&) { w.PauseAnimation(); }},
      {tw::AnimateResume, [](TAnimateWindow& w, const std::string&) { w.ResumeAnimation(); }},
      {tw::AnimateHide,
       [](TAnimateWindow& w, const std::string&) {
         w.PauseAnimation();
         w.Hide();
       }},
  };
  static constexpr WordTable<WordRule::Exact, AnimateWord> kTable(kWords);
  if (const AnimateWord* word = kTable.Find(Word)) word->Run(*this, Value);
}
