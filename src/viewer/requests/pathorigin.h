#pragma once
// Who named a local path: the host window (command line, inter-process
// commands, its own start book) or a page, a book or a script.
enum class PathOrigin { Host, Page };
