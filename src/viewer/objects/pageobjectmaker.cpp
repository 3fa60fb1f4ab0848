// The fallback maker and its placeholders.
#include "viewer/objects/pageobjectmaker.h"

#include <string_view>

#include "base/streams.h"
#include "platform/canvas.h"
#include "viewer/objects/pageband.h"

namespace {

constexpr TColor kPlaceholderFill = RGB(0xF0, 0xF0, 0xF0);
constexpr TColor kPlaceholderFrame = RGB(0x90, 0x90, 0x90);

// A framed box of the object's size with its type word in the middle.
template <class Base>
class Placeholder : public Base {
public:
  Placeholder(const PageObjectPlace& place, std::string_view word)
      : word_(word), left_(place.X), top_(place.Y), width_(place.Width), height_(place.Height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetLeft(int Left) override { left_ = Left; }
  void SetTop(int Top) override { top_ = Top; }
  void SetWidth(int Width) override { width_ = Width; }

  void Paint(const TPaintArea& area, TCanvas& canvas) override {
    if (width_ <= 0 || height_ <= 0 || !MeetsBand(top_, height_, area)) return;
    int y = top_ - area.ScrollTop;
    canvas.Brush().Color = kPlaceholderFill;
    canvas.Brush().Style = bsSolid;
    canvas.Pen().Color = kPlaceholderFrame;
    canvas.Rectangle(left_, y, left_ + width_, y + height_);
    canvas.Font().Color = kPlaceholderFrame;
    TSize extent = canvas.TextExtent(word_);
    canvas.Brush().Style = bsClear;
    canvas.TextOut(left_ + (width_ - extent.cx) / 2, y + (height_ - extent.cy) / 2, word_);
  }

  // Input is for the real object.
  void MouseMove(TShiftState, int, int) override {}
  void MouseDown(TMouseButton, TShiftState, int, int) override {}
  void MouseUp(TMouseButton, TShiftState, int, int) override {}

protected:
  std::string word_;
  int left_;
  int top_;
  int width_;
  int height_;
};

// Keeps the record it is given, so that a form posts it unchanged.
class PlaceholderBoard : public Placeholder<PageBoard> {
public:
  using Placeholder::Placeholder;
  bool Holds(int X, int Y) const override { return BoxHolds(left_, top_, width_, height_, X, Y); }
  bool Visible() const override { return true; }
  void AfterMouseDown() override {}
  std::string CallMethod(std::string_view, std::string_view) override { return ""; }
  void LoadFromStream(TMemoryStream& Stream) override { record_ = Stream.Bytes(); }
  void WriteRecordToStream(TMemoryStream& Stream) override { Stream.WriteString(record_); }
  void SetCommentText(std::string_view) override {}

private:
  std::string record_;
};

class PlaceholderControl : public Placeholder<SelfDrawnControl> {
public:
  using Placeholder::Placeholder;
  void SetVisible(bool) override {}
  void SetMouseInside(bool) override {}
  void Click() override {}
  void KeyPress(char&) override {}
  void KeyDown(std::uint16_t&, TShiftState) override {}
  void KeyUp(std::uint16_t&, TShiftState) override {}
  void Refresh() override {}
};

class PlaceholderShape : public Placeholder<VectorShape> {
public:
  using Placeholder::Placeholder;
  void SetMouseInside(bool) override {}
};

// A record grid's place holder is windowless.
class PlaceholderGrid : public PageObject {
public:
  PlaceholderGrid(const PageObjectPlace& place, std::string_view word) : box_(place, word) {}
  int Width() const override { return box_.Width(); }
  int Height() const override { return box_.Height(); }
  void SetLeft(int Left) override { box_.SetLeft(Left); }
  void SetTop(int Top) override { box_.SetTop(Top); }
  void SetWidth(int Width) override { box_.SetWidth(Width); }
  void Paint(const TPaintArea& area, TCanvas& canvas) override { box_.Paint(area, canvas); }

private:
  PlaceholderShape box_;
};

class PlaceholderMaker : public PageObjectMaker {
public:
  std::unique_ptr<PageBoard> MakeBoard(PageObjectHost&, const PageObjectPlace& Place, BoardSettings&) override {
    return std::make_unique<PlaceholderBoard>(Place, kTypeBoard);
  }
  std::unique_ptr<SelfDrawnControl> MakeSelfControl(PageObjectHost&, const PageObjectPlace& Place,
                                                    const SelfControlSettings&) override {
    return std::make_unique<PlaceholderControl>(Place, kTypeSelfControl);
  }
  std::unique_ptr<VectorShape> MakeShape(PageObjectHost&, const PageObjectPlace& Place, const ShapeSettings&) override {
    return std::make_unique<PlaceholderShape>(Place, kTypeShape);
  }
  TVCLBoard::Object MakeGrid(PageObjectHost&, const PageObjectPlace& Place, const GridSettings&) override {
    return std::unique_ptr<PageObject>(std::make_unique<PlaceholderGrid>(Place, kTypeGrid));
  }
};

}  // namespace

PageObjectMaker& PageObjectMaker::Fallback() {
  static PlaceholderMaker maker;
  return maker;
}
