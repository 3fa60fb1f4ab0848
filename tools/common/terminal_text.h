#pragma once
// Text from outside (packages, pages, records, file names) made fit for a
// terminal: UTF-8, with control characters (which a hostile file could use
// to drive the terminal) shown as "?" and line breaks as blanks.
#include <string>
#include <string_view>

// GBK text.
std::string TerminalText(std::string_view gbkText);
// Text that is UTF-8 already (host paths, messages of the host).
std::string TerminalUtf8(std::string_view utf8Text);
// A message that may hold host text (UTF-8) or the system's own text
// (GBK): text that is valid UTF-8 is taken as UTF-8.
std::string TerminalMessage(std::string_view text);

// The start of a GBK text, whole characters, enough to find it in a page.
std::string TextStart(std::string_view gbkText);

// The one check of the tools that read the system's texts (pages, scripts,
// units, records, shelf lines, index.txt, button lists): a warning for a
// text that is to be GBK but reads as UTF-8 with characters beyond ASCII
// (most Chinese UTF-8 is byte-valid GBK too, so only the UTF-8 reading
// tells), with the line of its first such character; empty otherwise, and
// for bytes that hold a NUL (no text). `name` is the host path (UTF-8).
std::string Utf8Warning(std::string_view text, std::string_view name);
