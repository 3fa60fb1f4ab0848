#include "pageobjects/control/nesteddocuments.h"

#include "pageobjects/nesteddoc/doclist.h"

std::unique_ptr<NestedDocuments> MakeNestedDocuments() { return std::make_unique<TDOCList>(); }
