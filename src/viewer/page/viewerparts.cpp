/*
 * Supplies the fallback ViewerParts: a function-local static EmptyParts whose MakeScene hands out
 * a new EmptyScene on each call. EmptyScene keeps only its width and height. Every other call does
 * nothing, reports zero nodes and returns false for mouse input, so a view driving it sees a blank
 * scene that handles nothing.
 */
#include "viewer/page/viewerparts.h"

#include <stdexcept>

namespace {

// A scene without nodes: it keeps its size and takes no input.
class EmptyScene : public PageScene {
public:
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int Width) override { width_ = Width; }
  void SetHeight(int Height) override { height_ = Height; }
  void SetCanvas(TCanvas*) override {}
  void Clear() override {}
  void LoadFromText(const std::string&) override {}
  void Relayout() override {}
  int NodeCount() const override { return 0; }
  // Throws std::out_of_range for any index because NodeCount is 0, so callers must check the count
  // before indexing.
  SceneNode& Nodes(int) override { throw std::out_of_range("a scene without nodes"); }
  void SetToolGroupPanel(const std::string&) override {}
  void ReloadNodeImage(int) override {}
  void PaintTo(const TPaintArea&, TCanvas&) override {}
  bool MouseMove(TShiftState, int, int) override { return false; }
  bool MouseDown(TMouseButton, TShiftState, int, int) override { return false; }
  bool MouseUp(TMouseButton, TShiftState, int, int) override { return false; }
  void Click() override {}
  void DblClick() override {}
  void KeyPress(char&) override {}
  void KeyDown(std::uint16_t&, TShiftState) override {}
  void KeyUp(std::uint16_t&, TShiftState) override {}

private:
  int width_ = 0;
  int height_ = 0;
};

class EmptyParts : public ViewerParts {
public:
  std::unique_ptr<PageScene> MakeScene() override { return std::make_unique<EmptyScene>(); }
};

}  // namespace

ViewerParts& ViewerParts::Fallback() {
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid for every caller.
  static EmptyParts parts;
  return parts;
}
