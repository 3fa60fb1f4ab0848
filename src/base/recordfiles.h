#pragma once
// The names of the local record store's files in the install folder's
// data\ folder: its index "indexFile.idx" and the record files
// "<digits>.WVN", with those it set aside because they could not be read.
// Only the record store writes or deletes them; names compare without
// regard to ASCII case, as the path rule finds files.
#include <cstddef>
#include <string_view>

namespace recordfiles {

inline constexpr std::string_view kFolder = "data";
inline constexpr std::string_view kIndexName = "indexFile.idx";
inline constexpr std::string_view kExtension = ".WVN";
// Record numbers stay within the range of the int that holds them; a file
// with a longer number is never overwritten, as every record file is made
// exclusively.
inline constexpr std::size_t kMaxNumberDigits = 9;
inline constexpr int kMaxNumber = 999'999'999;
// A record file that the store cannot read is set aside under its name
// with this ending: kept for a person to look at, out of the list, and
// still holding its number so that no new record takes its set-aside name.
inline constexpr std::string_view kSetAsideEnding = ".unreadable";

// Whether `name` is a record file's name, "<digits>.WVN" (any case, any
// number of digits).
bool IsRecordName(std::string_view name);

// The number of a record file name "<digits>.WVN" (any case), or of such a
// name set aside, of at most kMaxNumberDigits digits; else -1.
int Number(std::string_view name);

// Whether a file of that name directly in data\ belongs to the record
// store: the index, a record file or one set aside.
bool IsStoreName(std::string_view name);

}  // namespace recordfiles
