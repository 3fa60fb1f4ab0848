#pragma once
// The hooks through which a script reaches its host, and the kinds that
// value lookups report beside a value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TMemoryStream;

// Type codes of declarations, also reported as the kind of a value read.
enum : std::uint8_t {
  kindBoolean = 0,
  kindString = 1,
  kindInteger = 2,
  kindReal = 3,
  kindIntegerArray = 4,
  kindRealArray = 5,
  kindStringArray = 6,
  kindUnknown = 255,
};

// A call the script does not define: name and argument text in, result out.
using TOutFunctionCall = std::function<std::string(const std::string& name, const std::string& args)>;
// An assignment to a name the script does not define; the host may rewrite
// the value.
using TSetValue = std::function<void(const std::string& name, std::string& value)>;
// Value and kind of a name the script does not define; the kind stays
// kindUnknown when the host does not know the name.
using TGetValue = std::function<void(const std::string& name, std::string& value, std::uint8_t& kind)>;
// Loads (0) or stores (1) a named member of the current book; the host may
// replace the stream.
using TLoadStream =
    std::function<void(const std::string& name, std::unique_ptr<TMemoryStream>& data, std::uint8_t mode)>;
using T_isVar = std::function<bool(const std::string& name)>;
using T_isFunction = std::function<bool(const std::string& word)>;
