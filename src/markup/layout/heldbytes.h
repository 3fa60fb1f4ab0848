#pragma once
// What a part of a layout (a flow, a table, a row) holds in its owner's
// budget, through the owner's TMarkupEvents::OnHold: taken before it is
// kept, and given back when the part lets it go or goes itself. Without
// the event nothing is counted.
#include <cstdint>

#include "base/textbytes.h"
#include "markup/markupevents.h"

class THeldBytes {
public:
  THeldBytes() = default;
  ~THeldBytes() { Release(); }
  THeldBytes(const THeldBytes&) = delete;
  THeldBytes& operator=(const THeldBytes&) = delete;

  std::int64_t Bytes() const { return bytes_; }
  // Reports `bytes` more (negative: fewer) through `hook`; when it throws
  // nothing is taken.
  void Take(const THoldEvent& hook, std::int64_t bytes);
  // Gives back everything taken.
  void Release() noexcept;

private:
  THoldEvent hook_;
  std::int64_t bytes_ = 0;
};
