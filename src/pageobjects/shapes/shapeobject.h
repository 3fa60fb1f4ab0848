#pragma once
// A vector shape on a page, as the page's object list and its scripts drive
// it: the shape paints into the visible band, takes the pointer in its own
// pixels and answers the script words of shapes.
#include <memory>

#include "pageobjects/shapes/vgshap.h"
#include "viewer/objects/scriptshape.h"

class ShapeObject : public ScriptShape {
public:
  explicit ShapeObject(std::unique_ptr<TVGShap> shape) : shape_(std::move(shape)) {}

  TVGShap& Shape() const { return *shape_; }

  int Width() const override { return shape_->Width(); }
  int Height() const override { return shape_->Height(); }
  void SetLeft(int Left) override { shape_->SetLeft(Left); }
  void SetTop(int Top) override { shape_->SetTop(Top); }
  void SetWidth(int Width) override { shape_->SetWidth(Width); }
  void Paint(const TPaintArea& area, TCanvas& canvas) override {
    shape_->PaintTo(area.Left, area.Width, area.Top, area.Height, area.ScrollTop, canvas);
  }
  void SetMouseInside(bool Inside) override { shape_->SetMouseInside(Inside); }
  void MouseMove(TShiftState Shift, int X, int Y) override { shape_->MouseMove(Shift, X, Y); }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    shape_->MouseDown(Button, Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override { shape_->MouseUp(Button, Shift, X, Y); }

  void SetVisible(bool Visible) override { shape_->SetVisible(Visible); }
  void HideItems(const std::string& Names) override { shape_->HideItems(Names); }
  void ShowItems(const std::string& Names) override { shape_->ShowItems(Names); }
  void PlayAll() override { shape_->PlayAll(); }
  void PlayItem(const std::string& IdName) override { shape_->PlayItem(IdName); }
  void PauseAll() override { shape_->PauseAll(); }
  void PauseItem(const std::string& IdName) override { shape_->PauseItem(IdName); }
  void StopAll() override { shape_->StopAll(); }
  void StopItem(const std::string& IdName) override { shape_->StopItem(IdName); }
  void RewindAll() override { shape_->RewindAll(); }
  void RewindItem(const std::string& IdName) override { shape_->RewindItem(IdName); }
  void SetItemParams(const std::string& IdName, int X, int Y, int Width, int Height, int Rotation, int Mode, int Period,
                     double Alpha) override {
    shape_->SetItemParams(IdName, X, Y, Width, Height, Rotation, Mode, Period, Alpha);
  }
  void LoadFromText(const std::string& Text) override { shape_->LoadFromText(Text); }
  void LoadFromStream(TMemoryStream& Stream, PageRights Source) override { shape_->LoadFromStream(Stream, Source); }
  void LoadFromFile(const std::string& Path) override { shape_->LoadFromFile(InDataFolder(Path)); }
  void ReplaceItemProgram(const std::string& IdNames, const std::string& Bodies) override {
    shape_->ReplaceItemProgram(IdNames, Bodies);
  }
  void ReplaceItemProgramFromStream(const std::string& IdName, TMemoryStream& Stream, PageRights Source) override {
    shape_->ReplaceItemProgramFromStream(IdName, Stream, Source);
  }
  void ReplaceItemProgramFromFile(const std::string& IdName, const std::string& Path) override {
    shape_->ReplaceItemProgramFromFile(IdName, InDataFolder(Path), 0);
  }

private:
  // Script file names count from the data folder; the shape resolves the
  // result by the path rule and refuses what leads out of it.
  static std::string InDataFolder(const std::string& Path) { return "data\\" + Path; }

  std::unique_ptr<TVGShap> shape_;
};
