#pragma once
// The lines of a page source joined into the one text that the parser
// reads. Lines join with nothing between them: the last word of a line runs
// into the first word of the next. A board block (BOARDSHOW, BOARDINPUT)
// is the exception: its content is a game record, whose lines are its
// fields, so its lines keep their line breaks and the record reads as the
// same record kept as a book member does.
#include <string>

#include "base/stringlist.h"

std::string JoinPageLines(const TStringList& lines);
