#pragma once
// What the installer and uninstaller tests share: a scratch world with its
// own registry file, shell folders, runtime folder, home folder, window
// directory, a recording launcher and dialogs, a fake clock, and a payload
// folder whose items carry their own names as bytes.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/paths.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakelauncher.h"
#include "platform/fakes/fakeshellfolders.h"
#include "platform/registry.h"
#include "platform/windowdirectory.h"
#include "setup/installroad.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

inline std::string PackageBytes(int version, std::string_view member = "x") {
  TMemoryStream out;
  TPackageWriter writer(out);
  writer.AddMember(member, "bytes of the package");
  writer.Finish(version);
  return out.Bytes();
}

// Every path below `folder`, relative to it, links not followed.
inline std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    paths.insert(fs::relative(it->path(), folder).string());
  return paths;
}

// The host path of an item ("system\MAIN") in `folder`.
inline fs::path ItemPath(const fs::path& folder, std::string_view item) { return paths::HostPathIn(folder, item); }

// The payload's bytes of an item; the main package is a real one.
inline std::string PayloadBytes(std::string_view item) {
  return item == "system\\MAIN" ? PackageBytes(77) : "new " + std::string(item);
}

struct SetupWorld {
  SetupWorld() {
    for (const char* folder : {"payload", "Desktop", "applications", "home", "run"})
      fs::create_directories(temp.path() / folder);
    for (std::string_view item : TInstallRoad::PayloadItems()) {
      std::string relative(item);
      for (char& c : relative)
        if (c == '\\') c = '/';
      temp.write("payload/" + relative, PayloadBytes(item));
    }
  }

  fs::path Payload() const { return temp.path() / "payload"; }
  fs::path Desktop() const { return temp.path() / "Desktop"; }
  fs::path Programs() const { return temp.path() / "applications"; }
  fs::path Home() const { return temp.path() / "home"; }

  TempFolder temp;
  ScopedEnv home{"HOME", (temp.path() / "home").string()};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", (temp.path() / "run").string()};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RegistryStore registry{temp.path() / "config/registry.ini"};
  ScopedService<RegistryStore> registryGuard{registry};
  FixedShellFolders shellFolders{temp.path() / "Desktop", temp.path() / "applications"};
  ScopedService<ShellFolders> shellFoldersGuard{shellFolders};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(temp.path() / "w");
  ScopedService<WindowDirectory> windowsGuard{*windows};
};
