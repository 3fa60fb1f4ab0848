#include "base/pagerights.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/pagefiles.h"
#include "base/paths.h"

PageRights PageRights::OfMember(std::string_view package) {
  if (package.empty()) return None();
  const std::filesystem::path file = paths::HostPath(package);
  if (!paths::LiesInside(file, paths::HostPath(pagefiles::kSystem)) || !paths::IsReadersOwn(file)) return None();
  return PageRights(gbk::equalsNoCase(paths::SystemPath(file.filename()), installnames::ShelfBook) ? Level::ShelfBook
                                                                                                   : Level::SystemBook);
}
