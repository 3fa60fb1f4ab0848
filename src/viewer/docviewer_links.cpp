// TDOCViewer: the link handler, which clicked links, hints and directives
// of the text layer reach.
#include "base/gbk.h"
#include "viewer/docviewer.h"

void TDOCViewer::HandleLink(std::string& Msg) {
  // Form texts answer the form's name, which the page's fields carry.
  if (gbk::upper(Msg.substr(0, 5)) == "FORM ") ParseFormLink(Msg, Msg);
  // The other link rules plug in here; until they do, links do nothing.
}
