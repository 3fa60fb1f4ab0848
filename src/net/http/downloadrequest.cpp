#include "net/http/downloadrequest.h"

#include "base/sysutils.h"

std::string DownloadRequest(std::string_view path, std::string_view server, int port) {
  std::string host(server);
  if (port != 80) host += ":" + IntToStr(port);
  return "GET " + std::string(path) + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}
