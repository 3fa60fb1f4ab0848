#pragma once
// The page objects of this library for the page view's object factory: a
// program installs one with ScopedService<PageObjectMaker>. Boards,
// self-drawn controls, vector shapes and record grids.
#include "viewer/pageobjectmaker.h"

class PageObjectMakers : public PageObjectMaker {
public:
  std::unique_ptr<PageBoard> MakeBoard(TDOCViewer& View, const PageObjectPlace& Place,
                                       BoardSettings& Settings) override;
  std::unique_ptr<SelfDrawnControl> MakeSelfControl(TDOCViewer& View, const PageObjectPlace& Place,
                                                    const SelfControlSettings& Settings) override;
  std::unique_ptr<VectorShape> MakeShape(TDOCViewer& View, const PageObjectPlace& Place,
                                         const ShapeSettings& Settings) override;
  TVCLBoard::Object MakeGrid(TDOCViewer& View, const PageObjectPlace& Place, const GridSettings& Settings) override;
};
