#pragma once
// A dialog service for tests: records every call and answers from scripted
// queues, falling back to the first button and to "cancelled".
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class RecordingDialogs : public DialogService {
public:
  struct Call {
    std::string kind;  // "box", "input", "open", "save", "folder"
    std::string text;  // a box's text, an input's prompt, a filter, a folder's start
    std::string caption;
    unsigned flags = 0;
  };

  std::vector<Call> calls;
  std::deque<int> boxAnswers;
  std::deque<std::optional<std::string>> textAnswers;  // input, open, save, folder

  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
  bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) override;
  std::optional<std::string> OpenFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir) override;
  std::optional<std::string> SaveFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir, std::string_view fileName) override;
  std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view initialDir) override;

  // Texts of the message boxes shown so far.
  std::vector<std::string> boxTexts() const;

private:
  std::optional<std::string> NextText();
};
