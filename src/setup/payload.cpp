#include "setup/payload.h"

#include "base/paths.h"
#include "base/streams.h"

std::string TFolderPayload::Read(std::string_view target) { return ReadFileBytes(paths::HostPathIn(folder_, target)); }

TPackagePayload::TPackagePayload(std::string_view file) : ready_(package_.OpenQuiet(file)) {}

std::string TPackagePayload::Read(std::string_view target) {
  int index = package_.IndexOf(target);
  if (index < 0) throw EStreamError("The installer holds no \"" + std::string(target) + "\".");
  TMemoryStream bytes;
  package_.ExtractToStream(bytes, target);
  // A damaged member comes out empty.
  if (bytes.Size() != package_.Entries()[static_cast<std::size_t>(index)].OrigSize)
    throw EStreamError("The installer's \"" + std::string(target) + "\" is damaged.");
  return bytes.Bytes();
}
