#pragma once
// Collects the texts sent through a record's or engine's events.
#include <string>
#include <utility>
#include <vector>

#include "goboard/sendout.h"

struct Notices {
  std::vector<std::string> texts;
  // Answer given to every message (the receiver may overwrite the text).
  std::string answer;
  bool answers = false;

  TSendOut Sink() {
    return [this](std::string& text) {
      texts.push_back(text);
      if (answers) text = answer;
    };
  }
  std::vector<std::string> Take() { return std::exchange(texts, {}); }
};
