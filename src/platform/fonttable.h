#pragma once
// The faces that pages and records name, mapped to the families installed
// with the program (WenQuanYi for Chinese, DejaVu for Latin text).
#include <string>
#include <string_view>

// The installed family (UTF-8) that draws the face `name` (GBK, any ASCII
// case). A face the table does not know is looked up under its own name.
std::string FontFamilyFor(std::string_view name);

// The family that draws characters the chosen family lacks (Chinese text
// in a Latin face).
constexpr const char* kFallbackFontFamily = "WenQuanYi Zen Hei";
