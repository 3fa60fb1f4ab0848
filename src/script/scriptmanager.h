#pragma once
// The routine registry of a document or control: the FUNCTION and
// PROCEDURE texts it has been given, under unique upper-case names.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TScriptItem {
public:
  explicit TScriptItem(std::string text);
  const std::string& Text() const { return text_; }
  const std::string& Name() const { return name_; }          // upper case
  const std::string& Parameters() const { return params_; }  // upper case, untrimmed

private:
  void ParseHeader();

  std::string text_;
  std::string name_;
  std::string params_;
};

class TScriptManager {
public:
  // The new item, or nullptr when the text names no routine or a routine
  // of that name is registered already.
  TScriptItem* AddRoutine(std::string text);
  bool HasRoutine(std::string_view name) const;
  std::string GetRoutineText(std::string_view name) const;
  std::string GetRoutineParams(std::string_view name) const;
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }

private:
  const TScriptItem* Find(std::string_view name) const;

  std::vector<std::unique_ptr<TScriptItem>> items_;
};
