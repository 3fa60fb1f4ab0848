#pragma once
// The lines of a page source joined into the one text that the parser
// reads. Lines join with nothing between them: the last word of a line runs
// into the first word of the next. A board block (BOARDSHOW, BOARDINPUT)
// is the exception: its content is a game record, whose lines are its
// fields, so its lines keep their line breaks and the record reads as the
// same record kept as a book member does.
#include <string>
#include <string_view>

#include "base/stringlist.h"

std::string JoinPageLines(const TStringList& lines);

// A joined page source cut at its scene: the scene is the text before the
// first "</SCENE>", from after a "<SCENE>" in it, and the page the text
// after it, each trimmed. Without "</SCENE>" there is no scene and the
// page is the whole source.
struct PageParts {
  std::string Scene;
  std::string Page;
};
PageParts SplitScene(std::string_view Source);
