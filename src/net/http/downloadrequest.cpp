#include "net/http/downloadrequest.h"

#include "base/sysutils.h"

namespace {

// The path as a request line can carry it: a blank or a control byte would
// end the line's path early, so each is written as "%" and its two
// hexadecimal digits; every other byte ("%", "&", "?", GBK text) stays as
// the page wrote it.
std::string RequestPath(std::string_view path) {
  std::string out;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte > 0x20 && byte != 0x7F ? std::string(1, c) : "%" + IntToHex(byte, 2);
  }
  return out;
}

std::string Request(std::string_view method, std::string_view path, std::string_view server, int port) {
  std::string host(server);
  if (port != 80) host += ":" + IntToStr(port);
  return std::string(method) + " " + RequestPath(path) + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

}  // namespace

std::string DownloadRequest(std::string_view path, std::string_view server, int port) {
  return Request("GET", path, server, port);
}

std::string SizeRequest(std::string_view path, std::string_view server, int port) {
  return Request("HEAD", path, server, port);
}
