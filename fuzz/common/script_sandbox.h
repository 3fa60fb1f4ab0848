#pragma once
// The surroundings in which fuzz targets run scripts: a fixed screen, no
// network, and a scratch install folder whose data and system folders are
// emptied before every input (files that earlier inputs made would
// otherwise pile up and slow every name lookup down).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/paths.h"
#include "platform/connectivity.h"
#include "platform/fakes/fakescreen.h"

class ScriptSandbox {
public:
  void Reset() const {
    std::error_code ec;
    for (const char* sub : {"data", "system"}) {
      std::filesystem::remove_all(install_ / sub, ec);
      std::filesystem::create_directories(install_ / sub, ec);
    }
  }

private:
  class Offline : public ConnectivityService {
  public:
    bool CheckOnline(std::string_view, int) override { return false; }
  };

  static std::filesystem::path MakeInstall() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }

  FixedScreen screen_;
  ScopedService<ScreenService> screenGuard_{screen_};
  Offline offline_;
  ScopedService<ConnectivityService> connectivityGuard_{offline_};
  std::filesystem::path install_ = MakeInstall();
  paths::ScopedExeDir exeDir_{install_};
};
