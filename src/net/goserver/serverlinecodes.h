#pragma once
// The numeric code (0 to 255) of a line from the online Go server, by the
// prefix the line begins with. A challenge line (200001) is cut to the
// challenge alone.
#include <string>

int ClassifyServerLine(std::string& line);
