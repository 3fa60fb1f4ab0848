// TSceneNodeNew: how each kind of scene node paints itself and shows its
// hover picture.
#include <algorithm>

#include "base/gbk.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "markup/paint/gradients.h"
#include "markup/paint/tiling.h"
#include "markup/styles/fontsize.h"
#include "markup/styles/styletexts.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/scene/scenenodenew.h"
#include "pageobjects/scene/scenevalues.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"
#include "platform/gifimage.h"

namespace {

// Any name whose last four characters upper-case to ".GIF": "a.gif" is one, "gif" is too short to
// be.
bool isGifName(std::string_view name) { return name.size() >= 4 && gbk::upper(name.substr(name.size() - 4)) == ".GIF"; }

}  // namespace

// Always returns a bitmap; it stays as constructed when there is no image hook or no name, so
// callers test Empty or Width before drawing.
std::unique_ptr<TBitmap> TSceneNodeNew::Fetch(const std::string& Picture) {
  auto bitmap = std::make_unique<TBitmap>();
  if (OnImageRequest && !Picture.empty()) OnImageRequest(*bitmap, Picture);
  return bitmap;
}

void TSceneNodeNew::DrawInBox(const std::string& Picture, TCanvas& Target) {
  std::unique_ptr<TBitmap> picture = Fetch(Picture);
  if (picture->Empty()) return;
  if (HasAttr("transparent")) picture->SetTransparent(true);
  // A picture of exactly the box's size is drawn unscaled; any other is stretched, but only into a
  // box with positive width and height, so an open box of -1 draws nothing.
  if (picture->Width() == Width && picture->Height() == Height) Target.Draw(Left, Top, *picture);
  else if (Width > 0 && Height > 0) Target.StretchDraw({Left, Top, Left + Width, Top + Height}, *picture);
}

// The four plain kinds paint from their attributes and return; any other node paints whichever
// object it holds, at most one.
void TSceneNodeNew::PaintTo(const TPaintArea& Area, TCanvas& Target) {
  if (!Visible) return;
  if (Kind == "BACKGROUND") return PaintBackground(Area, Target);
  if (Kind == "TEXT") return PaintText(Target);
  if (Kind == "RECT") return PaintRect(Target);
  if (Kind == "IMAGE") return PaintImage(Target);
  if (BookShelf) BookShelf->DrawTo(Target);
  if (ButtonStrip) ButtonStrip->DrawTo(Target);
  if (ToolGroups) ToolGroups->DrawTo(Target);
  if (SvgShape) SvgShape->Shape().PaintTo(Area.Left, Area.Width, Area.Top, Area.Height, Area.ScrollTop, Target);
  if (SelfControl) SelfControl->Paint(Area, Target);
}

void TSceneNodeNew::PaintBackground(const TPaintArea& Area, TCanvas& Target) {
  // The colour fills the whole clip rectangle of the target, not the node's box.
  if (std::string color = GetAttr("color"); !color.empty()) {
    Target.Brush() = TBrush{SceneColor(color), bsSolid};
    Target.FillRect(Target.ClipRect());
  }
  const std::string image = GetAttr("image");
  if (image.empty()) return;
  std::unique_ptr<TBitmap> picture = Fetch(image);
  if (picture->Width() == 0) return;
  const std::string method = gbk::upper(GetAttr("method"));
  // No method or "TITLE" tiles the paint area; any other centres the picture, e.g. area width 800
  // and picture width 200 put it at x 300.
  if (method.empty() || method == "TITLE")
    TileBitmap(Target, {Area.Left, Area.Top, Area.Left + Area.Width, Area.Top + Area.Height}, *picture);
  else Target.Draw((Area.Width - picture->Width()) / 2, (Area.Height - picture->Height()) / 2, *picture);
}

void TSceneNodeNew::PaintText(TCanvas& Target) {
  if (Content.empty()) return;
  const std::string style = TextStyle(Hover);
  TFont font;
  font.Name = kDefaultFaceName;
  font.Size = 12;
  font.Color = clBlack;
  if (!style.empty()) {
    font.Name = ParseFontFamily(style);
    font.Size = PageFontSize(ParseFontSize(style), font.Size);
    font.Color = ParseStrokeColor(style);
    // Bold only for a weight read as 1, underline only for a decoration read as 1; italic for any
    // non-zero style value.
    font.Set(fsBold, ParseFontWeight(style) == 1);
    font.Set(fsUnderline, ParseTextDecoration(style) == 1);
    font.Set(fsItalic, ParseFontStyle(style) != 0);
  }
  Target.Font() = font;
  Target.TextOut(Left, Top, Content);
  // The style is cleared after drawing so later text on the same canvas does not keep bold, italic
  // or underline.
  Target.Font().Style = 0;
}

// The pen is set first; a filter outlines the box and fills it with a gradient, skipping FillColor
// and BgGraph; a BgGraph tiles the box without an outline; otherwise the box is drawn with the
// current pen and brush.
void TSceneNodeNew::PaintRect(TCanvas& Target) {
  const TRect box{Left, Top, Left + Width, Top + Height};
  if (std::string line = GetAttr("LineColor"); !line.empty()) {
    // NONE in any case clears the pen; a colour keeps the pen's width and mode.
    if (gbk::upper(line) == "NONE") Target.Pen().Style = psClear;
    else Target.Pen() = TPen{SceneColor(line), Target.Pen().Width, psSolid, Target.Pen().Mode};
  }
  if (std::string filter = GetAttr("filter"); !filter.empty()) {
    Target.Rectangle(box);
    // The pen goes back to solid so a NONE line does not carry over to later drawing.
    Target.Pen().Style = psSolid;
    FillGradientRect(filter, Target, box);
    return;
  }
  if (std::string fill = GetAttr("FillColor"); !fill.empty()) {
    if (gbk::upper(fill) == "NONE") Target.Brush().Style = bsClear;
    else Target.Brush() = TBrush{SceneColor(fill), bsSolid};
  }
  if (std::string graph = GetAttr("BgGraph"); !graph.empty()) {
    std::unique_ptr<TBitmap> picture = Fetch(graph);
    if (picture->Width() > 0) TileBitmap(Target, box, *picture);
    return;
  }
  Target.Rectangle(box);
  Target.Pen().Style = psSolid;
}

void TSceneNodeNew::PaintImage(TCanvas& Target) {
  std::string name = GetAttr("src");
  // While hovered, mousein replaces src where given.
  if (Hover && HasAttr("mousein")) name = GetAttr("mousein");
  if (name.empty()) return;
  if (!isGifName(name)) return DrawInBox(name, Target);
  if (!GifPicture) return;
  std::unique_ptr<TBitmap> picture = Fetch(name);
  // An open box takes the fetched picture's size and keeps it for later paints and hit tests: a 64
  // by 48 picture in a -1 box makes Width 64 and Height 48.
  if (Width <= 0 || Height <= 0) {
    Width = picture->Width();
    Height = picture->Height();
  }
  if (GifPicture->Empty() || !Canvas) return;
  // Each paint restarts the animation over the box on the node's own canvas, not on Target.
  GifPicture->StopAnimation();
  GifPicture->Animate(*Canvas, {Left, Top, Left + Width, Top + Height});
}

void TSceneNodeNew::SetHover(bool Flag) {
  // Only a change of the flag goes on.
  if (!SetIfChanged(Hover, Flag)) return;
  // These kinds only record the flag; their pictures do not switch here.
  if (SubKind == "GIFIMAGE" || Kind == "BOOKM" || Kind == "SELFCONTROL") return;
  if (Kind == "BUTTONGROUP" || Kind == "TOOLGROUP") {
    // Groups act only when the pointer leaves, passing MouseLeave to the strip or the groups.
    if (Flag) return;
    if (ButtonStrip) ButtonStrip->MouseLeave();
    if (ToolGroups) ToolGroups->MouseLeave();
    return;
  }
  if (!Canvas) return;
  // The switch is drawn at once on the node's canvas and only for nodes with a mousein picture;
  // leaving redraws src only when src is given as well.
  if (Flag && HasAttr("mousein")) DrawInBox(GetAttr("mousein"), *Canvas);
  else if (!Flag && HasAttr("mousein") && HasAttr("src")) DrawInBox(GetAttr("src"), *Canvas);
}

void TNewSceneDOCNew::PaintTo(const TPaintArea& Area, TCanvas& Canvas) {
  DrawBudget::Paint paint;
  DeferredFree::Hold hold(retired_);
  // Nodes paint in list order, each over the ones before it; the two guards above last for the
  // whole loop.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    try {
      nodes_[i]->PaintTo(Area, Canvas);
    } catch (const EConvertError&) {
      // A value that cannot be read leaves that node unpainted; the others
      // still paint.
    } catch (const EOutOfResources&) {
      // So does a picture too large to make.
    }
  }
}
