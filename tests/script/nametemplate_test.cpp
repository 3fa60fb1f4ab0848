#include <gtest/gtest.h>

#include <random>

#include "script/eval/exp.h"
#include "script/nametemplate.h"
#include "script/wordsearch.h"

namespace {

ParameterList NameParameters(const std::vector<std::string>& names) {
  ParameterList parameters;
  for (const std::string& name : names) parameters.push_back({"G", name});
  return parameters;
}

// Texts put into a statement for names that begin, end or stand beside
// others, in quotes, beside double-byte characters and after a lead byte
// that takes the next letter: where a call's shape puts them is where
// substituting one name after the other puts them.
TEST(NameTemplate, PutsBoundTextsWhereSubstitutionPutsThem) {
  const char* pieces[] = {"a", "b", "ab", "x1", "n", "nn", "max", "\"", "\xD6\xD0", "\x81",
                          " ", ".", "(",  "5",  "_", ":=", "A",   "N",  "B",        "x"};
  const char* names[] = {"a", "b", "ab", "n", "nn", "x", "x1", "A"};
  const char* values[] = {"\"q\"", "\"\"", "\"a b\"", "\"n\"", "7", "1.5", "TRUE", "\"\xD6\xD0\"", "15", "ab"};
  std::mt19937 random(77);
  TExp evaluator;
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (int k = 1 + static_cast<int>(random() % 12); k > 0; --k) text += pieces[random() % std::size(pieces)];
    std::vector<std::string> parameterNames, texts;
    for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
      parameterNames.push_back(names[random() % std::size(names)]);
      texts.push_back(values[random() % std::size(values)]);
    }
    const ParameterList parameters = NameParameters(parameterNames);
    std::vector<const std::string*> bound;
    for (const std::string& t : texts) bound.push_back(&t);
    std::string shape;
    for (std::size_t k = 0; k < bound.size(); ++k) shape += static_cast<char>(KindOfBoundText(parameters, bound, k));
    if (shape.find(static_cast<char>(BoundKind::None)) != std::string::npos) continue;
    std::string substituted = text;
    for (std::size_t k = 0; k < texts.size(); ++k) substituted = ReplaceName(substituted, parameterNames[k], texts[k]);
    const NameTemplate cut({ExecPoint{pointStatement, 0, 0, text, ""}}, parameters, shape, evaluator);
    const BoundText* bt = cut.Text1(0);
    ASSERT_EQ(bt ? bt->Fill(texts) : text, substituted) << text << " / " << shape;
  }
}

// A text is put in as it is only when no later parameter's name occurs in
// it or reaches into it from before.
TEST(NameTemplate, TellsTheKindsOfBoundTexts) {
  struct Case {
    const char* text;
    const char* later;  // the name of a later bound parameter, or ""
    BoundKind kind;
  } cases[] = {
      {"\"abc\"", "", BoundKind::Quoted},   {"\"\"", "", BoundKind::EmptyQuoted},
      {"12", "", BoundKind::Word},          {"1.5", "", BoundKind::Word},
      {"true", "", BoundKind::Word},        {"-3", "", BoundKind::None},
      {".5", "", BoundKind::None},          {"a+1", "", BoundKind::None},
      {"\"a\"b\"", "", BoundKind::None},    {"\"a x\"", "x", BoundKind::None},
      {"\"xa\"", "x", BoundKind::Quoted},  // an occurrence followed by a letter is none
      {"\"name\"", "n", BoundKind::Quoted}, {"TRUE", "e", BoundKind::None},
      {"1", "x1", BoundKind::None},  // x and the text make x1
      {"2.5", "n2", BoundKind::None},       {"25", "n2", BoundKind::Word},
  };
  for (const Case& c : cases) {
    const std::string text = c.text, later = "7";
    std::vector<std::string> names{"p"};
    std::vector<const std::string*> bound{&text};
    if (*c.later) {
      names.push_back(c.later);
      bound.push_back(&later);
    }
    EXPECT_EQ(KindOfBoundText(NameParameters(names), bound, 0), c.kind) << c.text << " / " << c.later;
  }
}

}  // namespace
