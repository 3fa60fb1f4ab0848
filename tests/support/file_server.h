#pragma once
// A loopback server as a small web server of files: HTTP/1.0 HEAD and GET
// answered from a table of paths, each reply closed after it is sent.
#include <functional>
#include <map>
#include <string>

#include "support/loopback_server.h"

// Makes `server` answer from `files` (path to bytes, read at each request,
// so the test may change it); other paths get 404. `onRequest`, when set,
// hears each request as its method and path ("GET /a") before the answer.
void ServeFiles(LoopbackServer& server, const std::map<std::string, std::string>& files,
                std::function<void(const std::string& request)> onRequest = {});
