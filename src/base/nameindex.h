#pragma once
// The first of each name among names numbered in the order they were
// added (0, 1, ...), found in constant time however many there are. The
// names lie back to back in one block and an open table of small slots
// points at them, so that an index of many names costs little more memory
// than the names and a lookup touches few places. Names compare byte for
// byte; callers fold them first where case must not count.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NameIndex {
public:
  void Reserve(std::size_t count);
  // Gives the next number to `name`; a name that is there already keeps
  // its first number.
  void Add(std::string_view name);
  // The first number of `name`; -1 when it was never added.
  int Find(std::string_view name) const;
  std::size_t Count() const { return ends_.size(); }
  void Clear();

private:
  // A slot holds its number + 1 in the low `numberBits_` bits (0: free)
  // and, above them, bits of the name's hash that spare most name
  // comparisons. Four bytes a slot keep a table of many names small
  // enough to stay in the processor's caches.
  using Slot = std::uint32_t;
  Slot TagOf(std::size_t hash) const;
  std::string_view Name(Slot slot) const;
  // The slot that holds `name`, or the free slot where it would go.
  std::size_t SlotOf(std::string_view name, std::size_t hash) const;
  void Grow();

  std::string names_;
  // Where each number's name ends in names_; it starts where the one
  // before ends.
  std::vector<std::size_t> ends_;
  // A power of two in size (2 to the numberBits_), at least twice the
  // numbers given, so a number + 1 always fits below the tag.
  std::vector<Slot> slots_;
  unsigned numberBits_ = 0;
};
