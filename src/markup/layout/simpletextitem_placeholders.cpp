// TSimpleTextItem: runs whose text is the placeholder of an embedded object or a picture: they
// do not break into words but reserve the object's room as one piece at the
// start of the run's first line (never wrapped), and ask the owner to create
// the object.
#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simpletextitem.h"
#include "markup/markupcodes.h"
#include "markup/pagelengths.h"
#include "markup/parse/objectplaceholder.h"
#include "markup/parse/pictureattributes.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

bool endsWithGif(std::string_view name) {
  return name.size() >= 4 && gbk::upper(name.substr(name.size() - 4)) == ".GIF";
}

}  // namespace

void TSimpleTextItem::Problem(const std::string& what) const {
  if (Events && Events->OnMarkupProblem) Events->OnMarkupProblem(SourceAt, what);
}

void TSimpleTextItem::LayoutPlaceholder() {
  if (text_.starts_with(markup::kMarkPicture)) {
    LayoutImage();
    return;
  }
  TPlaceholder placeholder = ReadPlaceholder(text_);
  const markup::TValueMend mend = [this](const std::string& what) { Problem(what); };
  TObjectRequest r = MakeObjectRequest(placeholder, *Canvas, FreeWidth() - firstLineOffset_, mend);
  for (const std::string& name : r.Unread) Problem("the attribute " + name + " means nothing here and is passed over");
  if (Events && Events->OnObjectProblems)
    for (const std::string& what : Events->OnObjectProblems(r.Kind, r.Name, r.P1)) Problem(what);
  int x = StartX();
  RaiseLine(firstLine_, r.Height);
  pieces_.push_back(PNewStringItem{placeholder.Marker + r.Name, x, top_, firstLine_, r.Room(), 0});
  SetEnd(x + r.Room(), top_, firstLine_, r.Height);
  if (Events && Events->OnCreateObject) Events->OnCreateObject(r.P1, r.Name, x, top_, r.Width, r.Height, r.Kind, r.P3);
}

void TSimpleTextItem::LayoutImage() {
  TPictureAttributes a = ReadPictureAttributes(text_.substr(3));
  for (const std::string& unread : a.Unread)
    Problem("the attribute " + unread + " means nothing to a picture and is passed over");
  UseMap = a.UseMap;
  if (a.Source.empty()) Problem("a picture without SRC shows nothing");
  if (!Events || !Events->OnImageRequest || a.Source.empty()) return;

  TBitmap picture;
  Events->OnImageRequest(picture, a.Source);
  if (picture.Width() == 0 && !endsWithGif(a.Source)) Problem("the picture \"" + a.Source + "\" cannot be had");
  // A size that cannot be read is the picture's own, as when none is given.
  const markup::TValueMend mend = [this](const std::string& what) { Problem(what); };
  int w = a.Width.empty() ? picture.Width()
                          : ReadObjectWidth(a.Width, FreeWidth() - firstLineOffset_, picture.Width(), mend);
  int h = a.Height.empty() ? picture.Height() : markup::ReadLength("HEIGHT", a.Height, picture.Height(), mend);
  int x = StartX();
  RaiseLine(firstLine_, h);
  SetEnd(x + w, top_, firstLine_, h);
  if (endsWithGif(a.Source) && Events->OnCreateObject) {
    Events->OnCreateObject("GIFIMAGE", a.Name, x, top_, w, h, 104, a.Source);
    // The painter reads the object's name back from the run's text.
    if (!a.Name.empty()) text_ += " Name = \"" + a.Name + "\"";
  }
  pieces_.push_back(PNewStringItem{text_, x, top_, firstLine_, w, 0});
}
