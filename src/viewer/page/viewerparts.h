#pragma once
// Where a page view gets the parts that libraries above it implement (the
// scene layer). A program installs its implementation with
// ScopedService<ViewerParts>; the fallback gives parts that hold and show
// nothing, so that a view works, without scenes, before they exist.
#include <memory>

#include "base/service.h"
#include "viewer/objects/pagescene.h"

class ViewerParts {
public:
  virtual ~ViewerParts() = default;
  virtual std::unique_ptr<PageScene> MakeScene() = 0;

  static ViewerParts& Fallback();
};
