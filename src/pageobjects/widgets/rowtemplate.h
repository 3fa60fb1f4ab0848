#pragma once
// The row templates of the record grid. A template is a list of pieces
// separated by "~", one piece for each attribute of a record in order:
// - an empty piece writes the value;
// - "_" writes nothing;
// - a piece holding "$i?|A|B|" becomes its text before the marker, A when
//   the value is 0 and B otherwise, and the text after the marker;
// - then every "s%" of the piece becomes the value, and the piece is
//   written (without "s%" it is written as it stands, without the value).
// Then each "$index_N_" of the whole text becomes attribute N's value
// (counted from 1; nothing when there is none), and "$index_N_?|A|B|"
// becomes A when that value is 0 and B otherwise; blanks after a plain
// marker are dropped. A value that is no whole number counts as not 0.
#include <string>
#include <string_view>

#include "net/goserver/aliasnode.h"

// A record of the grid: its text of pairs (a name, "=", a value and ";")
// and its attributes in the order of the text.
using TmyNode = TAliasNode;

// The record written by the template; its values each followed by ";"
// when the template is blank; empty for a record without attributes.
std::string RenderTemplate(const TmyNode& record, std::string_view rowTemplate);
