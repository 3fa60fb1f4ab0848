#pragma once
// What the dispatcher and the command families ask of the page's script:
// its routines, its variables and what a script block prints.
#include <string>
#include <string_view>

class ScriptRole {
public:
  virtual ~ScriptRole() = default;

  virtual bool DefinesRoutine(const std::string& Name) const = 0;
  // Compiles the page's program and calls its routine; empty when the page
  // defines no such routine. What the program raises passes through.
  virtual std::string CallRoutine(const std::string& Name, const std::string& Args) = 0;
  virtual void SetScriptVariable(const std::string& Name, const std::string& Value) = 0;
  // What a script block prints, which goes into the page in its place.
  virtual void Echo(std::string_view Text) = 0;
};
