/*
 * Deletes a desktop or menu entry only when it is a shell link whose target lies directly in the
 * given folder; a missing entry counts as removed.
 */
#include "setup/ownshortcuts.h"

#include <unistd.h>

#include <optional>

#include "base/streams.h"
#include "platform/shelllink.h"

namespace fs = std::filesystem;

bool RemoveEntryLeadingInto(const fs::path& entry, const fs::path& folder) {
  RemoveReplacingScratch(entry);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(entry, ec))) return true;
  const std::optional<TShellLink> link = LoadShellLink(entry);
  if (!link || link->Path.empty() || !fs::equivalent(link->Path.parent_path(), folder, ec)) return false;
  ::unlink(entry.c_str());
  return true;
}
