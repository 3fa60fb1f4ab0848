#pragma once
// The server address of a download request: "host/folder/file" without a
// scheme, split into the server, the request path and the file name, as
// the file downloader takes them (always port 80). A server whose last
// dot-separated label is all digits is an address, any other a host name.
#include <string>

struct ServerAddress {
  enum Outcome {
    Ready,
    // No path after the server: the request decides what that means.
    NoPath,
    // A path that ends in a folder; Directory tells which.
    NoFileName,
    // No server, or one whose last label is empty, or a line end or other
    // control byte anywhere (it would reach the request line).
    BadServer,
  };

  Outcome Result = BadServer;
  std::string Host;
  std::string Address;
  std::string Directory;
  std::string FileName;
  std::string Path;
};

// Splits `url`; `defaultFile` (when not empty) stands in for a missing path.
ServerAddress SplitServerAddress(const std::string& url, const std::string& defaultFile = {});
