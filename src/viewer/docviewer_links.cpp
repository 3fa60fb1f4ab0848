// TDOCViewer: the link handler, which clicked links, hints and directives
// of the text layer reach.
#include "viewer/docviewer.h"

void TDOCViewer::HandleLink(std::string&) {
  // The link rules plug in here; until they do, links do nothing.
}
