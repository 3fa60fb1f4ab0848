#include "viewer/requests/serveraddress.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"

namespace {

bool hasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

ServerAddress SplitServerAddress(const std::string& url, const std::string& defaultFile) {
  ServerAddress split;
  // Any byte below 0x20 rejects the whole URL before splitting.
  if (hasControlByte(url)) return split;
  std::size_t slash = gbk::find(url, '/');
  // Without a slash the server is empty and the whole text is the path, so the result ends as
  // BadServer.
  std::string server = slash == std::string::npos ? std::string() : url.substr(0, slash);
  std::string rest = Trim(slash == std::string::npos ? url : url.substr(slash + 1));
  if (rest.empty()) {
    if (defaultFile.empty()) {
      split.Result = ServerAddress::NoPath;
      return split;
    }
    // With defaultFile "index.htm", "host/" gives Directory "/" and FileName "index.htm".
    split.Directory = "/";
    split.FileName = defaultFile;
  } else {
    std::size_t last = gbk::findLastOf(rest, "/");
    split.Directory = "/" + (last == std::string::npos ? std::string() : rest.substr(0, last + 1));
    split.FileName = Trim(last == std::string::npos ? rest : rest.substr(last + 1));
    if (split.FileName.empty()) {
      split.Result = ServerAddress::NoFileName;
      return split;
    }
  }
  split.Path = split.Directory + split.FileName;
  std::size_t dot = gbk::findLastOf(server, ".");
  std::string label = dot == std::string::npos ? server : server.substr(dot + 1);
  // Spaces are removed from the label only for this test; Host and Address keep the server as
  // written. A server ending in a dot leaves an empty label and stays BadServer.
  std::erase(label, ' ');
  if (label.empty()) return split;
  if (label.find_first_not_of("0123456789") == std::string::npos) split.Address = server;
  else split.Host = server;
  split.Result = ServerAddress::Ready;
  return split;
}
