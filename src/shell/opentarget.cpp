/*
 * Maps start and request words to targets and opens them, so that the start book, the shelf book
 * and links all go through one path.
 */
#include "shell/opentarget.h"

#include "base/installnames.h"
#include "base/messagenames.h"
#include "viewer/docviewer.h"

// The shelf request must match exactly; the local-open prefix is swapped for the book-link prefix,
// keeping the rest as it is.
std::optional<std::string> RequestedTarget(std::string_view Request) {
  if (Request == messagenames::ShelfRequest) return std::string(Request);
  if (Request.starts_with(messagenames::LocalOpenRequest))
    return std::string(messagenames::OpenBookLink).append(Request.substr(messagenames::LocalOpenRequest.size()));
  return std::nullopt;
}

void OpenTarget(TDOCViewer& Viewer, const std::string& ExeDir, const std::string& Target, PathOrigin Origin) {
  if (Target.empty()) Viewer.OpenBookFile(ExeDir + installnames::SystemFile(installnames::StartBook));
  else if (Target == messagenames::ShelfRequest)
    Viewer.OpenBookFile(ExeDir + installnames::SystemFile(installnames::ShelfBook));
  else Viewer.OpenURL(Target, Origin);
}
