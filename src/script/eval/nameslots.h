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
  // The value and kind of an element of an array variable of the block or
  // of the globals, the name `base` with an index list of `values`, as
  // the block's value lookup gives them for the name written out with its
  // list; binds `slot` to the array first when it is not bound or no
  // longer holds. False when `base` is no such array or the list must be
  // read the long way (see ElementAtIndexes): the name written out must
  // then be looked up.
  bool ReadElement(NameSlot& slot, const std::string& base, const std::string* values, std::size_t count,
                   ScriptValue& value, std::uint8_t& kind) {
    const TVar* var = ElementArray(slot, base);
    std::size_t position = 0;
    if (!var || !ElementAtIndexes(*var, values, count, position)) return false;
    ElementValue(*var, position, value);
    kind = var->type;
    return true;
  }
  // The same for indexes that are numbers already.
  bool ReadElement(NameSlot& slot, const std::string& base, const int* index, std::size_t count, ScriptValue& value,
                   std::uint8_t& kind) {
    const TVar* var = ElementArray(slot, base);
    std::size_t position = 0;
    if (!var || !ElementAtNumbers(*var, index, count, position)) return false;
    ElementValue(*var, position, value);
    kind = var->type;
    return true;
  }
  // Whether reading a name through its binding runs no code of the host.
  bool Quiet(const NameSlot& slot) const {
    std::uint8_t kind = kindUnknown;
    return Peek(slot, kind) != nullptr;
  }

protected:
  NameSlots(const TVars& own, const TVars* globals) : own_(&own), globals_(globals) {}
  // The variable that the base of an element is bound to, binding it first
  // when it is not bound or no longer holds; null when it is no variable.
  const TVar* ElementArray(NameSlot& slot, const std::string& base) {
    if (slot.where == NameSlot::Unbound || slot.ownCount != own_->Count()) BindElement(slot, base);
    return slot.where == NameSlot::Own      ? &own_->Entry(slot.index)
           : slot.where == NameSlot::Global ? &globals_->Entry(slot.index)
                                            : nullptr;
  }
  virtual std::uint8_t ReadName(NameSlot& slot, const std::string& name, ScriptValue& value) = 0;
  // Binds the base name of an element to the variable that a lookup of
  // the element finds (Own or Global), or else to Generic.
  virtual void BindElement(NameSlot& slot, const std::string& base) = 0;

private:
  const TVars* own_;
  const TVars* globals_;
};
