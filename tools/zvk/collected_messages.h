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
  bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) override;
  std::optional<std::string> OpenFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir) override;
  std::optional<std::string> SaveFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir, std::string_view fileName) override;
  std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view initialDir) override;

  // Hands over the texts collected so far (GBK) and forgets them.
  std::vector<std::string> Take();

private:
  std::vector<std::string> texts_;
};
