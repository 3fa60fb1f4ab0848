// TDOCViewer: the messages that page objects send to the view.
#include "viewer/docviewer.h"

void TDOCViewer::HandleBoardEvent(std::string&) {
  // The script events of boards plug in here; until they do, boards report
  // to nobody.
}

void TDOCViewer::HandleWordCount(std::string&) {
  // The script event of word counts plugs in here.
}

void TDOCViewer::EditFocusChanged(std::string&) {
  // The focus rule of self-drawn edits plugs in here.
}
