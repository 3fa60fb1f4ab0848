#include "artwork.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "platform/canvas.h"
#include "setup/promptpicture.h"
#include "setup/setuptexts.h"
#include "setup/skinnames.h"

namespace {

constexpr TColor kWood = RGB(222, 184, 116);
constexpr TColor kStoneBlack = RGB(24, 24, 24);
constexpr TColor kStoneWhite = RGB(250, 248, 240);
constexpr TColor kHoverInk = RGB(70, 92, 104);

// Font faces as pages write them; the font table finds installed ones.
const std::string kHeiTi = gbk::fromUtf16(u"黑体");
const std::string kSongTi = gbk::fromUtf16(u"宋体");

std::unique_ptr<TBitmap> NewPicture(int width, int height, TColor colour) {
  auto picture = std::make_unique<TBitmap>(width, height);
  TCanvas& canvas = picture->Canvas();
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = colour;
  canvas.FillRect(Rect(0, 0, width, height));
  return picture;
}

void Write(TCanvas& canvas, int x, int y, std::u16string_view text, const std::string& face, int size, TColor colour,
           int style = 0) {
  canvas.Font() = TFont{face, size, colour, style};
  canvas.Brush().Style = bsClear;
  canvas.TextOutW(x, y, text);
}

// Text centred in `box`.
void WriteCentred(TCanvas& canvas, TRect box, std::u16string_view text, const std::string& face, int size,
                  TColor colour) {
  canvas.Font() = TFont{face, size, colour, 0};
  TSize extent = canvas.TextExtentW(text);
  Write(canvas, box.Left + (box.Width() - extent.cx) / 2, box.Top + (box.Height() - extent.cy) / 2, text, face, size,
        colour);
}

void Frame(TCanvas& canvas, TRect box, TColor colour) {
  canvas.Pen().Color = colour;
  canvas.Pen().Style = psSolid;
  canvas.Brush().Style = bsClear;
  canvas.Rectangle(box);
}

// The title strip of a window: its caption and, where there is one, the
// close box's cross.
void TitleStrip(TCanvas& canvas, int width, int height, std::u16string_view caption, TRect closeBox) {
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = skin::Ink;
  canvas.FillRect(Rect(0, 0, width, height));
  Write(canvas, 10, (height - 14) / 2, caption, kHeiTi, 10, skin::Paper);
  if (closeBox.IsEmpty()) return;
  canvas.Pen().Color = skin::Paper;
  canvas.Pen().Width = 2;
  const int inset = 4;
  canvas.MoveTo(closeBox.Left + inset, closeBox.Top + inset - 1);
  canvas.LineTo(closeBox.Right - inset, closeBox.Bottom - inset + 1);
  canvas.MoveTo(closeBox.Right - inset, closeBox.Top + inset - 1);
  canvas.LineTo(closeBox.Left + inset, closeBox.Bottom - inset + 1);
  canvas.Pen().Width = 1;
}

void Stone(TCanvas& canvas, int x, int y, int radius, bool black) {
  canvas.Pen().Color = kStoneBlack;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = black ? kStoneBlack : kStoneWhite;
  canvas.Ellipse(x - radius, y - radius, x + radius + 1, y + radius + 1);
}

// A corner of a Go board with a few stones, the pages' picture.
void BoardCorner(TCanvas& canvas, int left, int top, int lines, int step) {
  const int size = (lines - 1) * step;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = kWood;
  canvas.FillRect(Rect(left - step / 2, top - step / 2, left + size + step / 2 + 1, top + size + step / 2 + 1));
  canvas.Pen().Color = skin::Ink;
  for (int i = 0; i < lines; ++i) {
    canvas.MoveTo(left, top + i * step);
    canvas.LineTo(left + size + 1, top + i * step);
    canvas.MoveTo(left + i * step, top);
    canvas.LineTo(left + i * step, top + size + 1);
  }
  const struct {
    int x, y;
    bool black;
  } stones[] = {{2, 2, true}, {3, 2, false}, {2, 3, false}, {3, 3, true}, {4, 2, true}, {1, 4, true}, {4, 4, false}};
  for (const auto& s : stones)
    if (s.x < lines && s.y < lines) Stone(canvas, left + s.x * step, top + s.y * step, step / 2 - 1, s.black);
}

// Where a page's texts and its separator line lie in its picture. Pages
// whose controls stand high (the agreement's text box) move the texts up
// and the line down, so that no control covers them.
struct TPageLayout {
  int TextLeft = 160;
  int HeadingTop = 48;
  int LinesTop = 84;
  int SeparatorY = 272;
};

// A page of the installer: its title strip, the board picture, a heading
// and lines of text beside the picture.
std::unique_ptr<TBitmap> InstallerPage(std::u16string_view heading, std::initializer_list<std::u16string_view> lines,
                                       const TPageLayout& layout = {}) {
  auto picture = NewPicture(500, 384, skin::Paper);
  TCanvas& canvas = picture->Canvas();
  // The close box lies at 475,4 to 494,19 of the page's own picture.
  TitleStrip(canvas, 500, 24, u"墨舟阅读器 安装向导", Rect(475, 4, 495, 20));
  BoardCorner(canvas, 30, 62, 6, 18);
  Write(canvas, layout.TextLeft, layout.HeadingTop, heading, kHeiTi, 16, skin::Ink);
  int y = layout.LinesTop;
  for (std::u16string_view line : lines) {
    Write(canvas, layout.TextLeft, y, line, kSongTi, 11, skin::Ink);
    y += 22;
  }
  canvas.Pen().Color = skin::Accent;
  canvas.MoveTo(16, layout.SeparatorY);
  canvas.LineTo(484, layout.SeparatorY);
  Frame(canvas, Rect(0, 0, 500, 384), skin::Ink);
  return picture;
}

// A button picture: its caption on the ink, or on the lighter ink with an
// accent frame when the mouse is over it.
std::unique_ptr<TBitmap> ButtonPicture(int width, int height, std::u16string_view caption, bool hover) {
  auto picture = NewPicture(width, height, hover ? kHoverInk : skin::Ink);
  TCanvas& canvas = picture->Canvas();
  Frame(canvas, Rect(0, 0, width, height), hover ? skin::Accent : skin::Ink);
  if (hover) Frame(canvas, Rect(1, 1, width - 1, height - 1), skin::Accent);
  WriteCentred(canvas, Rect(0, 0, width, height), caption, kHeiTi, height > 24 ? 11 : 10, skin::Paper);
  return picture;
}

std::unique_ptr<TBitmap> PromptBackground(std::u16string_view caption) {
  auto picture = NewPicture(352, 212, skin::Paper);
  TCanvas& canvas = picture->Canvas();
  TitleStrip(canvas, 352, 24, caption, {});
  Frame(canvas, Rect(0, 0, 352, 212), skin::Ink);
  return picture;
}

// A prompt picture: a round sign ("!" or "?") and the message's lines.
std::unique_ptr<TBitmap> PromptPicture(int width, int height, char sign,
                                       std::initializer_list<std::u16string_view> lines) {
  std::vector<std::string> text;
  for (std::u16string_view line : lines) text.push_back(gbk::fromUtf16(line));
  return DrawPromptPicture(width, height, sign, text);
}

std::unique_ptr<TBitmap> UninstallerPage(bool removing) {
  auto picture = NewPicture(407, 185, skin::Paper);
  TCanvas& canvas = picture->Canvas();
  TitleStrip(canvas, 407, 22, u"墨舟软件卸载", Rect(388, 2, 407, 16));
  Stone(canvas, 36, removing ? 70 : 80, 13, true);
  Stone(canvas, 48, removing ? 96 : 106, 13, false);
  Frame(canvas, Rect(0, 0, 407, 185), skin::Ink);
  return picture;
}

}  // namespace

std::vector<TArtPicture> DrawSetupArt() {
  std::vector<TArtPicture> art;
  auto add = [&art](std::string_view name, std::unique_ptr<TBitmap> picture) {
    art.push_back({std::string(name), std::move(picture)});
  };

  add(skin::WelcomePage, InstallerPage(u"欢迎安装墨舟阅读器", {u"本向导将把墨舟阅读器安装到您的电脑上。", u"",
                                                               u"点击“下一步”继续，", u"点击“取消”退出安装。"}));
  // The agreement's text box (145,101 to 448,284 of the picture) stands
  // between the subtitle and the separator, the buttons below both.
  add(skin::LicencePage,
      InstallerPage(u"用户许可协议", {u"请阅读下面的协议，同意后点击“同意”。"},
                    TPageLayout{.TextLeft = 146, .HeadingTop = 32, .LinesTop = 68, .SeparatorY = 292}));
  add(skin::DestinationPage,
      InstallerPage(u"选择安装目录",
                    {u"墨舟阅读器将安装到下面的目录中。", u"点击“浏览”可以选择其他目录，", u"点击“安装”开始安装。"}));
  add(skin::ProgressPage, InstallerPage(u"正在安装", {u"正在复制文件，请稍候……"}));
  add(skin::FinishPage,
      InstallerPage(u"安装完成", {u"墨舟阅读器已经安装到您的电脑上。", u"", u"点击“完成”启动墨舟阅读器。"}));
  {
    // Frames around the places of the agreement, the folder field and the
    // progress bar (their page places less the picture's offset of 1,1).
    TCanvas& licence = art[1].Picture->Canvas();
    Frame(licence, Rect(144, 100, 449, 285), skin::Ink);
    Frame(art[2].Picture->Canvas(), Rect(51, 199, 382, 232), skin::Ink);
    Frame(art[3].Picture->Canvas(), Rect(54, 200, 444, 235), skin::Ink);
  }
  add(skin::QuestionPage, UninstallerPage(false));
  add(skin::RemovingPage, UninstallerPage(true));
  add(skin::TipPrompt, PromptBackground(u"提示"));
  add(skin::AskPrompt, PromptBackground(u"请确认"));

  const struct {
    std::string_view name;
    int width, height;
    std::u16string_view caption;
  } buttons[] = {
      {skin::NextButton, 84, 29, u"下一步"},  {skin::CancelButton, 84, 29, u"取消"},
      {skin::BackButton, 84, 29, u"上一步"},  {skin::AgreeButton, 84, 29, u"同意"},
      {skin::InstallButton, 84, 29, u"安装"}, {skin::FinishButton, 84, 29, u"完成"},
      {skin::BrowseButton, 69, 29, u"浏览…"}, {skin::OkButton, 67, 23, u"确定"},
      {skin::DismissButton, 67, 23, u"取消"}, {skin::YesButton, 67, 23, u"是"},
      {skin::NoButton, 67, 23, u"否"},
  };
  for (const auto& b : buttons) {
    add(b.name, ButtonPicture(b.width, b.height, b.caption, false));
    add(skin::Hover(b.name), ButtonPicture(b.width, b.height, b.caption, true));
  }

  add(setuptexts::QuitPrompt, PromptPicture(329, 140, '?', {u"确定要退出安装吗？", u"墨舟阅读器还没有安装完成。"}));
  add(setuptexts::NoRootPrompt, PromptPicture(kPromptPictureWidth, kPromptPictureHeight, '!',
                                              {u"安装目录无效。", u"请输入以“/”开头的完整路径。"}));
  add(setuptexts::FolderPrompt,
      PromptPicture(kPromptPictureWidth, kPromptPictureHeight, '!',
                    {u"这个目录不能用来安装。", u"它是系统目录，或者无法创建，", u"请选择其他目录。"}));
  add(setuptexts::FailurePrompt,
      PromptPicture(kPromptPictureWidth, kPromptPictureHeight, '!',
                    {u"安装没有完成：文件无法写入。", u"请检查磁盘空间和写入权限，", u"然后重新安装。"}));
  return art;
}
