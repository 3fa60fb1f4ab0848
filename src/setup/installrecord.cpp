#include "setup/installrecord.h"

#include "base/installnames.h"
#include "platform/eventguard.h"
#include "platform/registry.h"
#include "setup/setuptexts.h"

namespace fs = std::filesystem;

void WriteInstallRecord(const fs::path& folder) {
  RegistryStore& store = Current<RegistryStore>();
  store.WriteString(setuptexts::InstallKey, setuptexts::FileNameValue, (folder / installnames::ReaderProgram).string());
  store.WriteString(setuptexts::InstallKey, setuptexts::GameVersionValue, "1");
}

std::optional<std::string> PreviousInstallFolder() {
  std::optional<std::string> file;
  RunDroppingErrors(
      [&] { file = Current<RegistryStore>().ReadString(setuptexts::InstallKey, setuptexts::FileNameValue); });
  if (!file) return std::nullopt;
  std::string folder = fs::path(*file).parent_path().string();
  if (folder.empty()) return std::nullopt;
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

bool RecordsFolder(const fs::path& folder) {
  std::optional<std::string> file;
  RunDroppingErrors(
      [&] { file = Current<RegistryStore>().ReadString(setuptexts::InstallKey, setuptexts::FileNameValue); });
  std::error_code ec;
  return file && fs::equivalent(fs::path(*file).parent_path(), folder, ec);
}

bool DeleteInstallRecord() {
  bool deleted = false;
  RunDroppingErrors([&] { deleted = Current<RegistryStore>().DeleteKey(setuptexts::InstallKey); });
  return deleted;
}
