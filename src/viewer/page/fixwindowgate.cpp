/*
 * A FIXWINDOW text passes only while sent_ is false and then sets it; a window look clears sent_,
 * so the next FIXWINDOW passes again.
 */
#include "viewer/page/fixwindowgate.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/messagenames.h"

namespace mn = messagenames;

namespace {

constexpr std::string_view kWindowLooks[] = {mn::NoBorderWord, mn::MaximizeWord, mn::CanSizeWord};

}  // namespace

bool FixWindowGate::IsWindowLook(std::string_view upper) {
  return std::find(std::begin(kWindowLooks), std::end(kWindowLooks), upper) != std::end(kWindowLooks);
}

bool FixWindowGate::Pass(std::string_view upper) {
  if (upper.starts_with(mn::FixWindowWord)) return !std::exchange(sent_, true);
  if (IsWindowLook(upper)) sent_ = false;
  return true;
}
