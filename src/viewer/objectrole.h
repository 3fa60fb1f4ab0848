#pragma once
// What the page-object command families (objects, boards, grids and their
// queries) ask of the page view: page objects, scene nodes and form boards
// found by name without regard to case, and the changes the view makes to
// them as a whole.
#include <string>
#include <string_view>
#include <vector>

class PageBoard;
class SceneNode;
class TVCLBoard;

class ObjectRole {
public:
  virtual ~ObjectRole() = default;

  virtual bool HasObjects() const = 0;
  // Every page object with the name, in page order.
  virtual std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name) = 0;
  // The first scene node, and the first form board, with the name; null
  // when there is none.
  virtual SceneNode* NodeNamed(std::string_view Name) = 0;
  virtual PageBoard* FormBoardNamed(std::string_view Name) = 0;
  // Shows or hides the objects whose names the text lists.
  virtual void SetObjectsVisible(const std::string& Names, bool Visible) = 0;
  // Gives the form field with the name its value.
  virtual void SetFormInputValue(const std::string& Name, const std::string& Value) = 0;
  // The scene's tool panel.
  virtual void SetToolGroupPanel(const std::string& Definition) = 0;
  // The text of the host's own text box: a self-drawn control's; none in a
  // host that has none of its own.
  virtual std::string OwnTextBoxText() { return {}; }
};
