/*
 * Reads and writes the install key's two values through the current RegistryStore. Each read,
 * restore and delete runs inside RunDroppingErrors, so a failing store leaves its none or false
 * result; only WriteInstallRecord lets a failure out.
 */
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

TInstallRecordValues ReadInstallRecord() {
  TInstallRecordValues values;
  RunDroppingErrors([&] {
    const RegistryStore& store = Current<RegistryStore>();
    values.FileName = store.ReadString(setuptexts::InstallKey, setuptexts::FileNameValue);
    values.GameVersion = store.ReadString(setuptexts::InstallKey, setuptexts::GameVersionValue);
  });
  return values;
}

void RestoreInstallRecord(const TInstallRecordValues& before) {
  // An unchanged record is left alone. Otherwise the whole key goes and only values that stood
  // before are written back, so a value the install added ends missing again.
  if (ReadInstallRecord() == before) return;
  RunDroppingErrors([&] {
    RegistryStore& store = Current<RegistryStore>();
    store.DeleteKey(setuptexts::InstallKey);
    if (before.FileName) store.WriteString(setuptexts::InstallKey, setuptexts::FileNameValue, *before.FileName);
    if (before.GameVersion)
      store.WriteString(setuptexts::InstallKey, setuptexts::GameVersionValue, *before.GameVersion);
  });
}

std::optional<std::string> PreviousInstallFolder() {
  std::optional<std::string> file;
  RunDroppingErrors(
      [&] { file = Current<RegistryStore>().ReadString(setuptexts::InstallKey, setuptexts::FileNameValue); });
  if (!file) return std::nullopt;
  std::string folder = fs::path(*file).parent_path().string();
  // A recorded file with no folder part gives an empty parent and offers nothing; "/x/Lumeka/r"
  // gives "/x/Lumeka/".
  if (folder.empty()) return std::nullopt;
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

bool RecordsFolder(const fs::path& folder) {
  std::optional<std::string> file;
  RunDroppingErrors(
      [&] { file = Current<RegistryStore>().ReadString(setuptexts::InstallKey, setuptexts::FileNameValue); });
  std::error_code ec;
  // Equivalence compares what the paths lead to, so another spelling of the same folder matches; a
  // missing path sets ec and counts as no match.
  return file && fs::equivalent(fs::path(*file).parent_path(), folder, ec);
}

bool DeleteInstallRecord() {
  bool deleted = false;
  RunDroppingErrors([&] { deleted = Current<RegistryStore>().DeleteKey(setuptexts::InstallKey); });
  return deleted;
}
