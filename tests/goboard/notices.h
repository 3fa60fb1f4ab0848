#pragma once
// Collects the texts sent through a record's or engine's events.
#include <string>
#include <utility>
#include <vector>

#include "goboard/sendout.h"

struct Notices {
  std::vector<std::string> texts;
  // The receiver may answer a message by overwriting it: `answer` goes
  // back for every message equal to `question`.
  std::string question = "6";
  std::string answer;

  TSendOut Sink() {
    return [this](std::string& text) {
      texts.push_back(text);
      if (text == question) text = answer;
    };
  }
  std::vector<std::string> Take() { return std::exchange(texts, {}); }
};
