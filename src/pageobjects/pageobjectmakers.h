#pragma once
// The page objects of this library for the object factory of page hosts
// (the page view, nested documents): a program installs one with
// ScopedService<PageObjectMaker>. Boards, self-drawn controls, vector shapes
// and record grids.
#include "viewer/objects/pageobjectmaker.h"

class PageObjectMakers : public PageObjectMaker {
public:
  std::unique_ptr<PageBoard> MakeBoard(PageObjectHost& Host, const PageObjectPlace& Place,
                                       BoardSettings& Settings) override;
  std::unique_ptr<SelfDrawnControl> MakeSelfControl(PageObjectHost& Host, const PageObjectPlace& Place,
                                                    const SelfControlSettings& Settings) override;
  std::unique_ptr<VectorShape> MakeShape(PageObjectHost& Host, const PageObjectPlace& Place,
                                         const ShapeSettings& Settings) override;
  TVCLBoard::Object MakeGrid(PageObjectHost& Host, const PageObjectPlace& Place, const GridSettings& Settings) override;
};
