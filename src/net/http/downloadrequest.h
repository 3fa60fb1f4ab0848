#pragma once
// The request of a download: "GET <path> HTTP/1.0" with the Host header and
// "Connection: close", so that every web server in use answers it, name-based
// sites included, and ends the reply by closing.
#include <string>
#include <string_view>

// `server`: the host name or address; `port` is written into the Host
// header only when it is not 80.
std::string DownloadRequest(std::string_view path, std::string_view server, int port);
