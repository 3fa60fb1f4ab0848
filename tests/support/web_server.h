#pragma once
// The real web servers that tests start on a free loopback port to serve a
// folder: Python's http.server ("python"), busybox httpd ("busybox") and,
// where it is installed, nginx ("nginx", answering as books.test).
#include <filesystem>
#include <memory>
#include <string>

#include "support/server_process.h"

// The server of that kind serving `root`; none when its program is not
// installed, and for nginx then also `skip` says why the run is skipped.
std::unique_ptr<ServerProcess> StartWebServer(const std::string& kind, const std::filesystem::path& root,
                                              std::string& skip);
