#pragma once
// The requests of a download: "GET <path> HTTP/1.0" for the file and
// "HEAD <path> HTTP/1.0" for its size, each with the Host header and
// "Connection: close", so that every web server in use answers them,
// name-based sites included, and ends the reply by closing.
#include <string>
#include <string_view>

// `server`: the host name or address; `port` is written into the Host
// header only when it is not 80.
std::string DownloadRequest(std::string_view path, std::string_view server, int port);
std::string SizeRequest(std::string_view path, std::string_view server, int port);
