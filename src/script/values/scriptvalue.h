#pragma once
// A value of the script language. Every value is a text, and arithmetic
// reads its operands from text and writes its result back as text; a whole
// number may be kept as its number alone and a truth value as TRUE or
// FALSE, their texts written only when asked for, since writing values out
// is the costly half of that. A text keeps the number it was read as, so
// that it is read only once.
#include <cstdint>
#include <string>
#include <string_view>

class ScriptValue {
public:
  ScriptValue() = default;
  ScriptValue(std::string text) : text_(std::move(text)) {}  // NOLINT: a value is its text
  ScriptValue(std::string_view text) : text_(text) {}        // NOLINT
  ScriptValue(const char* text) : text_(text) {}             // NOLINT
  // A copy of a number or a truth value leaves its text to be written again.
  ScriptValue(const ScriptValue& other)
      : text_(other.form_ == Form::Text ? other.text_ : std::string()),
        number_(other.number_),
        form_(other.form_),
        hasText_(other.form_ == Form::Text),
        hasNumber_(other.hasNumber_) {}
  ScriptValue(ScriptValue&& other) noexcept
      : text_(other.form_ == Form::Text ? std::move(other.text_) : std::string()),
        number_(other.number_),
        form_(other.form_),
        hasText_(other.form_ == Form::Text),
        hasNumber_(other.hasNumber_) {}
  ScriptValue& operator=(const ScriptValue& other) {
    TakeForm(other);
    if (hasText_ && this != &other) text_ = other.text_;
    return *this;
  }
  // Inlined: values are handed on this way on every step.
  [[gnu::always_inline]] ScriptValue& operator=(ScriptValue&& other) noexcept {
    TakeForm(other);
    if (hasText_ && this != &other) text_ = std::move(other.text_);
    return *this;
  }

  // A whole number below 1E15 in magnitude, whose text is its decimal form
  // (the text that formatting the number gives).
  static ScriptValue Whole(double number) {
    ScriptValue v;
    v.SetWhole(number);
    return v;
  }
  void SetWhole(double number) {
    number_ = number + 0.0;  // -0 prints as the same "0"
    form_ = Form::Whole;
    hasText_ = false;
  }
  // Whether a number is one that Whole can keep.
  static bool IsWholeNumber(double number) {
    return number < 1e15 && number > -1e15 && number == static_cast<double>(static_cast<long long>(number));
  }
  // "TRUE" or "FALSE".
  void SetTruth(bool holds) {
    number_ = holds ? 1 : 0;
    form_ = Form::Truth;
    hasText_ = false;
  }

  // The text, written out when only the number or truth is kept.
  const std::string& Text() const {
    if (!hasText_) WriteText();
    return text_;
  }
  // The empty text.
  void Clear() {
    text_.clear();
    form_ = Form::Text;
    hasText_ = true;
    hasNumber_ = false;
  }
  // Makes the value a text, reusing the room the text had.
  void SetText(std::string_view text) {
    text_.assign(text);
    form_ = Form::Text;
    hasText_ = true;
    hasNumber_ = false;
  }
  // The text to change in place; the kept number is dropped.
  std::string& MutableText();
  bool empty() const { return form_ == Form::Text && text_.empty(); }

  // True when the value is a whole number kept as its number (its text is
  // then the number's decimal form).
  bool IsWhole() const { return form_ == Form::Whole; }
  double WholeNumber() const { return number_; }
  // True when the value is a truth kept as such; TruthHolds tells which.
  bool IsTruth() const { return form_ == Form::Truth; }
  bool TruthHolds() const { return number_ != 0; }
  // Notes, without failing, whether the text is the decimal form of a whole
  // number below 1E15 in magnitude, and keeps the number when it is.
  void NoteWhole() const;

  // The number the text reads as, as script::ToFloat and script::ToInt read
  // it, with their errors.
  double Float() const {
    if (form_ == Form::Whole || (form_ == Form::Text && hasNumber_)) return number_;
    return ReadFloat();
  }
  int Int() const {
    if (form_ == Form::Whole && number_ >= -2147483648.0 && number_ <= 2147483647.0) return static_cast<int>(number_);
    return ReadInt();
  }

private:
  enum class Form : std::uint8_t { Text, Whole, Truth };
  void TakeForm(const ScriptValue& other) {
    number_ = other.number_;
    form_ = other.form_;
    hasNumber_ = other.hasNumber_;
    hasText_ = other.form_ == Form::Text;
  }
  void WriteText() const;
  double ReadFloat() const;
  int ReadInt() const;

  mutable std::string text_;
  mutable double number_ = 0;
  mutable Form form_ = Form::Text;
  mutable bool hasText_ = true;     // text_ holds the text
  mutable bool hasNumber_ = false;  // a text's number_ is what the text reads as
};
