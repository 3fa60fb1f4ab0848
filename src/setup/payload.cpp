/*
 * Writes installer items either by copying the file of the same relative name out of a folder, or
 * by extracting the package member of that name.
 */
#include "setup/payload.h"

#include "base/paths.h"
#include "base/streams.h"

void TFolderPayload::Write(std::string_view target, const std::filesystem::path& file) {
  ReplaceFileBytes(file, ReadFileBytes(paths::HostPathIn(folder_, target)));
}

// package_ is declared before ready_, so it is already built when ready_ takes the result of
// opening it.
TPackagePayload::TPackagePayload(std::string_view file, bool inMemory)
    : package_(!inMemory), ready_(package_.OpenQuiet(file)) {}

void TPackagePayload::Write(std::string_view target, const std::filesystem::path& file) {
  // A member that is missing is reported apart from one that is present but fails to extract.
  if (package_.IndexOf(target) < 0) throw EStreamError("The installer holds no \"" + std::string(target) + "\".");
  if (!package_.ExtractToFile(target, file))
    throw EStreamError("The installer's \"" + std::string(target) + "\" is damaged.");
}
