#pragma once
// The sounds that the comments of a record's moves play when the board
// shows the moves, checked as the page view plays them.
#include <string>
#include <string_view>
#include <vector>

struct ScriptConsole;

// Each sound of a comment of every line and variation that would not
// play, as "line 13: move 2: the comment plays "NAME", which ...: nothing
// plays"; empty when every one plays or the record does not read.
std::vector<std::string> RecordSoundFaults(std::string_view fileText, const ScriptConsole& console);
