#pragma once
// Inflating compressed bytes that came from outside, with a bound on the
// result so that a small input cannot fill the memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class DeflateWrapper {
  Zlib,  // the zlib header and check sum
  Raw,   // bare deflate data
  Gzip,  // the gzip header (a zlib header is accepted too)
};

// The inflated bytes; nothing when the data is damaged, cut short or would
// inflate beyond `limit` bytes (then `overLimit`, when given, is set).
std::optional<std::string> InflateBytes(std::string_view data, DeflateWrapper wrapper, std::size_t limit,
                                        bool* overLimit = nullptr);
