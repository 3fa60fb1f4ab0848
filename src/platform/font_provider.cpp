/*
 * Keeps one process-wide provider pointer. ScopedFontProvider sets it and restores the previous
 * value when destroyed, so nested scopes unwind in order.
 */
#include "platform/font_provider.h"

namespace {
const FontProvider*& current() {
  static const FontProvider* provider = nullptr;
  return provider;
}
}  // namespace

const FontProvider& DefaultFontProvider() {
  return current() ? *current() : InstalledFontProvider();
}

ScopedFontProvider::ScopedFontProvider(const FontProvider& provider) : previous_(current()) {
  current() = &provider;
}

ScopedFontProvider::~ScopedFontProvider() { current() = previous_; }
