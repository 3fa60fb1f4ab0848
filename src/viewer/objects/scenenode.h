#pragma once
// One node of a page's scene as script commands reach it: its name, and
// the object it holds (a self-drawn control, a vector drawing, a widget or
// nothing) with the object's type word.
#include <string>
#include <string_view>

class ScriptControl;
class ScriptShape;

class SceneNode {
public:
  virtual ~SceneNode() = default;
  // Its "name" attribute.
  virtual const std::string& Name() const = 0;
  // "SELFSVG", "SELFCONTROL", "BKM", "BGROUP", "TGROUP", "GIFIMAGE"; empty
  // for a node without an object.
  virtual std::string_view ObjectType() const = 0;
  // The member its animated picture was loaded from; empty for other nodes.
  virtual const std::string& Source() const = 0;
  // The object as its kind, or nullptr.
  virtual ScriptControl* Control() = 0;
  virtual ScriptShape* Shape() = 0;
  virtual void SetVisible(bool Visible) = 0;
};
