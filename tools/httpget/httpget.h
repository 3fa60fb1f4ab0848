#pragma once
// httpget: fetches a URL into a file with the reader's file downloader or,
// with --pool, with its HTTP pool, and prints every notice the client
// gives. Needs a running Qt application; the settings apply (timeouts,
// socket.hostmap).
#include <ostream>
#include <string>
#include <vector>

// Arguments without the program name: URL -o FILE [--pool]. Gives 0 when
// the file was fetched, 1 after an error notice, 2 for bad arguments.
int RunHttpGet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
