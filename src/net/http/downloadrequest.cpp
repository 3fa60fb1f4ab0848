#include "net/http/downloadrequest.h"

#include "base/sysutils.h"

namespace {

std::string Request(std::string_view method, std::string_view path, std::string_view server, int port) {
  std::string host(server);
  if (port != 80) host += ":" + IntToStr(port);
  return std::string(method) + " " + std::string(path) + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

}  // namespace

std::string DownloadRequest(std::string_view path, std::string_view server, int port) {
  return Request("GET", path, server, port);
}

std::string SizeRequest(std::string_view path, std::string_view server, int port) {
  return Request("HEAD", path, server, port);
}
