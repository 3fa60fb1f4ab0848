#include "pageobjects/control/nesteddocuments.h"

std::unique_ptr<NestedDocuments> MakeNestedDocuments() { return nullptr; }
