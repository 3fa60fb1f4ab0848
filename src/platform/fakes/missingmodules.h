#pragma once
// Plug-in modules of which some are missing, as on a machine where they
// were not installed: the named modules give nothing, the others come from
// the loader. Records the missing modules asked for.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pluginmodule.h"

class MissingModules : public PluginModules {
public:
  explicit MissingModules(std::vector<std::string_view> missing) : missing_(std::move(missing)) {}

  const void* Interface(std::string_view file, const char* entry, int version) override {
    if (std::find(missing_.begin(), missing_.end(), file) == missing_.end())
      return PluginModules::Fallback().Interface(file, entry, version);
    asked.emplace_back(file);
    return nullptr;
  }

  std::vector<std::string> asked;

private:
  std::vector<std::string_view> missing_;
};
