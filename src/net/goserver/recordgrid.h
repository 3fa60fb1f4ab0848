#pragma once
// A record grid of a page, as the game-server client fills it: records of
// pairs (a name, "=", a value and ";") added, deleted and changed. The
// page's grid object stands behind it; references to it empty when the page
// frees its objects.
#include <string>

#include "base/weakref.h"

class TRecordGrid : public TWeakTarget {
public:
  virtual ~TRecordGrid() = default;
  virtual void AddData(const std::string& record, bool repaint) = 0;
  // False when no record's attribute equals the value (ignoring case).
  virtual bool DeleteNode(const std::string& attribute, const std::string& value) = 0;
  // Shows the change.
  virtual void ChangeNodeByAttName(const std::string& attribute, const std::string& value, const std::string& field,
                                   const std::string& newValue) = 0;
  // The server has sent the whole list: the records added without a
  // repaint show.
  virtual void ListComplete() = 0;
};
