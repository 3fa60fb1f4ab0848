/*
 * Draws prompt pictures on bitmaps and puts them into image controls. DrawMessagePicture measures
 * text with the line font on a throwaway 1 × 1 bitmap. It wraps the text to the room right of the
 * sign and passes the lines to DrawPromptPicture. That function fills the background, draws the
 * accent disc at the vertical middle, centres the sign in the disc and stacks the lines around the
 * same middle. ShowPromptPicture loads a named picture, and ShowPicture centres a picture in a
 * box.
 */
#include "setup/promptpicture.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"
#include "setup/setuppictures.h"
#include "setup/skinnames.h"
#include "setup/wrappedtext.h"

namespace {

// "黑体" for the sign, "宋体" 11 for the message, as on the wizard's pages.
const TFont kSignFont{"\xBA\xDA\xCC\xE5", 20, skin::Paper, 0};
const TFont kLineFont{"\xCB\xCE\xCC\xE5", 11, skin::Ink, 0};
// The sign's disc and where the lines begin; a line every 22 pixels.
constexpr TRect kSign{12, -20, 53, 21};
constexpr int kLinesLeft = 68;
constexpr int kLineStep = 22;
// Room kept free right of the lines.
constexpr int kRightMargin = 8;

}  // namespace

std::unique_ptr<TBitmap> DrawPromptPicture(int width, int height, char sign, const std::vector<std::string>& lines) {
  auto picture = std::make_unique<TBitmap>(width, height);
  TCanvas& canvas = picture->Canvas();
  canvas.Brush() = TBrush{skin::Paper, bsSolid};
  canvas.FillRect(Rect(0, 0, width, height));
  const int middle = height / 2;
  // kSign is relative to the vertical middle: for height 121 the middle is 60, so the disc spans x
  // 12 to 53 and y 40 to 81.
  const TRect disc{kSign.Left, middle + kSign.Top, kSign.Right, middle + kSign.Bottom};
  canvas.Pen().Color = skin::Accent;
  canvas.Brush().Color = skin::Accent;
  canvas.Ellipse(disc.Left, disc.Top, disc.Right, disc.Bottom);
  canvas.Brush().Style = bsClear;
  canvas.Font() = kSignFont;
  const std::string signText(1, sign);
  const TSize extent = canvas.TextExtent(signText);
  canvas.TextOut(disc.Left + (disc.Width() - extent.cx) / 2, disc.Top + (disc.Height() - extent.cy) / 2, signText);
  canvas.Font() = kLineFont;
  // The lines are centred as a block: three lines start at middle minus 33, so for middle 60 they
  // are drawn at y 27, 49 and 71.
  int y = middle - static_cast<int>(lines.size()) * kLineStep / 2;
  for (const std::string& line : lines) {
    canvas.TextOut(kLinesLeft, y, line);
    y += kLineStep;
  }
  return picture;
}

// The wrap width is 333 - 68 - 8 = 257 pixels.
std::unique_ptr<TBitmap> DrawMessagePicture(std::string_view text) {
  TBitmap measure(1, 1);
  measure.Canvas().Font() = kLineFont;
  return DrawPromptPicture(kPromptPictureWidth, kPromptPictureHeight, '!',
                           WrapText(measure.Canvas(), text, kPromptPictureWidth - kLinesLeft - kRightMargin));
}

bool ShowPromptPicture(TImage& image, const TSetupPictures& pictures, std::string_view name, TRect box) {
  TBitmap picture;
  if (!pictures.Load(name, picture)) return false;
  ShowPicture(image, picture, box);
  return true;
}

void ShowPicture(TImage& image, const TBitmap& picture, TRect box) {
  image.Picture().Assign(picture);
  image.SetBounds(box.Left + (box.Width() - picture.Width()) / 2, box.Top + (box.Height() - picture.Height()) / 2,
                  picture.Width(), picture.Height());
  image.Invalidate();
}
