#include "platform/qt/controls/controlimpl.h"

namespace {

int depth = 0;
int paints = 0;

}  // namespace

QtCallScope::QtCallScope() { ++depth; }

QtCallScope::~QtCallScope() { --depth; }

bool QtCallScope::Active() { return depth > 0; }

QtPaintScope::QtPaintScope() { ++paints; }

QtPaintScope::~QtPaintScope() { --paints; }

bool QtPaintScope::Active() { return paints > 0; }

void DeleteSafely(QObject* object) {
  if (!object) return;
  if (QtCallScope::Active()) object->deleteLater();
  else delete object;
}
