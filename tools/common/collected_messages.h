#pragma once
// A dialog service for a console tool: message boxes are collected instead
// of shown, so that the tool can print them with their context and end with
// a failure status. Questions are answered "cancelled".
#include <string>
#include <vector>

#include "platform/dialogs.h"

class CollectedMessages : public DialogService {
public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;

  // Hands over the texts collected so far (GBK) and forgets them.
  std::vector<std::string> Take();

private:
  std::vector<std::string> texts_;
};
