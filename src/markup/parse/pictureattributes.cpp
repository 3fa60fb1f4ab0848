#include "markup/parse/pictureattributes.h"

#include "base/gbk.h"
#include "markup/parse/tagattributes.h"

TPictureAttributes ReadPictureAttributes(std::string_view text) {
  TPictureAttributes p;
  for (const TTagAttribute& a : ReadAttributes(std::string(text))) {
    const std::string key = gbk::upper(a.Name);
    if (key == "SRC") p.Source = a.Value;
    else if (key == "WIDTH") p.Width = a.Value;
    else if (key == "HEIGHT") p.Height = a.Value;
    else if (key == "NAME") p.Name = a.Value;
    else if (key == "USEMAP") p.UseMap = a.Value;
    else if (key == "TRANSPARENT") p.Transparent = a.Value;
    else p.Unread.push_back(a.Name);
  }
  return p;
}
