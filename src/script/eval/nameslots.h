#pragma once
// Names bound once to where their values live. A block finds out, on the
// first read of a name at a point, whether the name is one of its own
// variables, a global, a constant, a text that answers for itself, or
// something only the host knows, and later reads go there directly. A
// binding holds as long as the block's variables keep the entries they had
// when it was made.
#include <cstdint>
#include <string>

#include "script/values/scriptvalue.h"
#include "script/values/vars.h"

struct NameSlot {
  enum Where : std::uint8_t { Unbound, Own, Global, Constant, Literal, Host, Generic };
  Where where = Unbound;
  std::uint8_t kind = 0;      // Literal: the kind it answers with
  std::int32_t index = 0;     // Own, Global: the entry
  std::int32_t ownCount = 0;  // the entries of the block's variables when bound
  ScriptValue literal;        // Literal: the value it answers with
};

class NameSlots {
public:
  virtual ~NameSlots() = default;
  // The value and kind of a name bound to a variable or to a text known
  // beforehand, while the binding holds: referred to where it is, with no
  // call. Null when the name must be read with Read.
  const ScriptValue* Peek(const NameSlot& slot, std::uint8_t& kind) const {
    if (slot.ownCount != own_->Count()) return nullptr;
    switch (slot.where) {
      case NameSlot::Own: {
        const TVar& var = own_->Entry(slot.index);
        kind = var.type;
        return &var.value;
      }
      case NameSlot::Global: {
        const TVar& var = globals_->Entry(slot.index);
        kind = var.type;
        return &var.value;
      }
      case NameSlot::Literal: kind = slot.kind; return &slot.literal;
      default: return nullptr;
    }
  }
  // The value and kind of a plain name (letters, digits, "_" and "."), as the
  // block's value lookup gives them (a string with its quotes; the empty
  // text for an unknown name), binding `slot` first when it is not bound or
  // no longer holds.
  std::uint8_t Read(NameSlot& slot, const std::string& name, ScriptValue& value) {
    std::uint8_t kind = kindUnknown;
    if (const ScriptValue* known = Peek(slot, kind)) {
      value = *known;
      return kind;
    }
    return ReadName(slot, name, value);
  }
  // Whether reading a name through its binding runs no code of the host.
  bool Quiet(const NameSlot& slot) const {
    std::uint8_t kind = kindUnknown;
    return Peek(slot, kind) != nullptr;
  }

protected:
  NameSlots(const TVars& own, const TVars* globals) : own_(&own), globals_(globals) {}
  virtual std::uint8_t ReadName(NameSlot& slot, const std::string& name, ScriptValue& value) = 0;

private:
  const TVars* own_;
  const TVars* globals_;
};
