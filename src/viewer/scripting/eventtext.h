#pragma once
// Text from outside the page (a server's line, a record's comment, a scene
// text) made fit to stand inside the argument list of a generated script
// call or in a script's result: double quotes and percent signs become
// "&quot" and "&#37", so that the text cannot end the literal it stands
// in, and parentheses become "&#40" and "&#41", so that it cannot end the
// argument list. It always stays data, and the page's decoders give it back
// unchanged (a ";" written after a code would stay behind).
#include <string>
#include <string_view>

std::string EventText(std::string_view text);
