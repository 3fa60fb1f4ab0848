/*
 * Fills in the lazy halves of ScriptValue. The text of a kept whole number or truth is written
 * only on demand. A text's number is read once and cached, either by NoteWhole recognising a
 * canonical integer or by ToFloat.
 */
#include "script/values/scriptvalue.h"

#include <charconv>
#include <climits>

#include "script/values/numbertext.h"

void ScriptValue::WriteText() const {
  if (form_ == Form::Truth) {
    text_ = number_ != 0 ? "TRUE" : "FALSE";
  } else {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(number_));
    text_.assign(buf, end);
  }
  hasText_ = true;
}

std::string& ScriptValue::MutableText() {
  // Text() runs first, so a whole number or truth has its text written before the form turns to
  // Text.
  Text();
  form_ = Form::Text;
  hasNumber_ = false;
  return text_;
}

void ScriptValue::NoteWhole() const {
  if (form_ != Form::Text || hasNumber_ || text_.empty() || text_.size() > 16) return;
  const bool negative = text_[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  const std::size_t digits = text_.size() - first;
  // No sign without digits, no leading zero, no "-0", at most 15 digits.
  if (digits == 0 || digits > 15 || (text_[first] == '0' && (digits > 1 || negative))) return;
  long long n = 0;
  for (std::size_t i = first; i < text_.size(); ++i) {
    if (text_[i] < '0' || text_[i] > '9') return;
    n = n * 10 + (text_[i] - '0');
  }
  number_ = static_cast<double>(negative ? -n : n);
  form_ = Form::Whole;
}

double ScriptValue::ReadFloat() const {
  if (form_ == Form::Truth) return script::ToFloat(Text());
  if (!hasNumber_) NoteWhole();
  if (form_ == Form::Whole) return number_;
  if (!hasNumber_) {
    number_ = script::ToFloat(text_);
    hasNumber_ = true;
  }
  return number_;
}

int ScriptValue::ReadInt() const {
  if (form_ == Form::Text && !hasNumber_) NoteWhole();
  // A value outside int range, a fraction or a truth falls back to ToInt on the text, and that
  // result is not cached.
  if (form_ == Form::Whole && number_ >= INT_MIN && number_ <= INT_MAX) return static_cast<int>(number_);
  return script::ToInt(Text());
}
