#pragma once
// qipu play: moves on the rules engine.
#include <string>
#include <vector>

int PlayCommand(const std::vector<std::string>& args);
