/*
 * Records each call as a Call entry and answers from the front of the scripted queues. Message
 * boxes fall back to FirstButtonAnswer when boxAnswers is empty. The input, open, save and folder
 * questions share textAnswers in the order they are asked; an empty queue or a queued nullopt
 * means cancelled.
 */
#include "platform/fakes/fakedialogs.h"

int RecordingDialogs::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  calls.push_back({"box", std::string(text), std::string(caption), flags});
  if (!boxAnswers.empty()) {
    int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
  }
  return FirstButtonAnswer(flags);
}

std::optional<std::string> RecordingDialogs::NextText() {
  if (textAnswers.empty()) return std::nullopt;
  auto a = textAnswers.front();
  textAnswers.pop_front();
  return a;
}

bool RecordingDialogs::InputQuery(std::string_view caption, std::string_view prompt, std::string& value) {
  // The prompt is stored in the text field; the initial value is not recorded, and it is left
  // unchanged when the answer is cancelled.
  calls.push_back({"input", std::string(prompt), std::string(caption), 0});
  auto a = NextText();
  if (!a) return false;
  value = *a;
  return true;
}

std::optional<std::string> RecordingDialogs::OpenFileName(std::string_view caption, std::string_view filter,
                                                          std::string_view) {
  // File choices record the filter as their text; the initial directory, and for saves the
  // suggested file name, are not kept.
  calls.push_back({"open", std::string(filter), std::string(caption), 0});
  return NextText();
}

std::optional<std::string> RecordingDialogs::SaveFileName(std::string_view caption, std::string_view filter,
                                                          std::string_view, std::string_view) {
  calls.push_back({"save", std::string(filter), std::string(caption), 0});
  return NextText();
}

std::optional<std::string> RecordingDialogs::ChooseFolder(std::string_view caption, std::string_view initialDir) {
  // Folder choices record the starting folder as their text.
  calls.push_back({"folder", std::string(initialDir), std::string(caption), 0});
  return NextText();
}

// Keeps only the message boxes, in the order they were shown.
std::vector<std::string> RecordingDialogs::boxTexts() const {
  std::vector<std::string> out;
  for (const Call& c : calls)
    if (c.kind == "box") out.push_back(c.text);
  return out;
}
