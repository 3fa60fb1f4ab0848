// FastExp: texts with marks where the texts bound to a routine's name
// parameters go, evaluated with those texts put in.
#include <exception>

#include "script/eval/fastexp.h"

namespace {

// The mark of texts prepared as templates.
const char kTemplatePreparation = 0;

// A template compiled with its marks: the literal items that hold bound
// quoted strings with their parameters, whether slots hold bound words, and
// the bindings of its names.
struct TemplatePrepared : PreparedText {
  explicit TemplatePrepared(std::string text) : PreparedText(std::move(text), &kTemplatePreparation) {}
  std::shared_ptr<const CompiledExpression> compiled;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> boundLiterals;
  bool boundSlots = false;
  mutable std::vector<NameSlot> names;
};

bool Holds(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

// A template's marks stand where the texts written out would stand: a
// quoted mark is a literal item of its own, as the quoted string is, and a
// slot stands in a word, as the plain word does. Refused when a mark lands
// elsewhere, when the text has index lists (their pieces are compiled on
// their own), or when it cannot be rewritten.
std::shared_ptr<const PreparedText> FastExp::PrepareTemplate(std::string text) {
  if (cache_->HasIndexLists(text)) return nullptr;
  auto prepared = std::make_shared<TemplatePrepared>(std::move(text));
  try {
    prepared->compiled = cache_->Compiled(prepared->text);
  } catch (const std::exception&) {
    return nullptr;
  }
  const CompiledExpression& compiled = *prepared->compiled;
  if (Holds(compiled.top.text, '\x03') || Holds(compiled.top.text, '\x04')) return nullptr;
  prepared->boundSlots = Holds(compiled.top.text, '\x01');
  for (std::size_t i = 0; i < compiled.items.size(); ++i) {
    const CompiledItem& item = compiled.items[i];
    const std::string& itemText = item.compiled.text;
    if (item.literal) {
      if (Holds(itemText, '\x01')) return nullptr;
      if (const int k = QuotedSlotNumber(itemText); k >= 0) {
        prepared->boundLiterals.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k));
        continue;
      }
    }
    if (Holds(itemText, '\x03') || Holds(itemText, '\x04')) return nullptr;
    prepared->boundSlots = prepared->boundSlots || Holds(itemText, '\x01');
  }
  prepared->names.resize(compiled.names);
  return prepared;
}

ScriptValue FastExp::ValueOf(const PreparedText& expression, const std::vector<std::string>& texts) {
  const auto& prepared = static_cast<const TemplatePrepared&>(expression);
  const BoundLiterals literals{&prepared.boundLiterals, &texts};
  return Run(prepared.compiled.get(), prepared.boundSlots ? &texts : nullptr,
             prepared.names.empty() ? nullptr : prepared.names.data(), &literals);
}
