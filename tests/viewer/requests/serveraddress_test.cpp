// Splitting the server address of a download request.
#include "viewer/requests/serveraddress.h"

#include <gtest/gtest.h>

TEST(ServerAddress, SplitsServerPathAndFileName) {
  struct Case {
    const char* url;
    const char* defaultFile;
    ServerAddress::Outcome result;
    const char* host;
    const char* address;
    const char* path;
    const char* file;
  } cases[] = {
      {"h.com/a/b/p.asp?id=5", "", ServerAddress::Ready, "h.com", "", "/a/b/p.asp?id=5", "p.asp?id=5"},
      {"10.0.0.7/x.htm", "", ServerAddress::Ready, "", "10.0.0.7", "/x.htm", "x.htm"},
      // The last label decides: all digits is an address.
      {"1.2.3.300/x.htm", "", ServerAddress::Ready, "", "1.2.3.300", "/x.htm", "x.htm"},
      {"host/", "index.prj", ServerAddress::Ready, "host", "", "/index.prj", "index.prj"},
      {"host/", "", ServerAddress::NoPath, "", "", "", ""},
      {"host/dir/", "", ServerAddress::NoFileName, "", "", "", ""},
      // Without a "/" the whole text is the path, and there is no server.
      {"host", "index.prj", ServerAddress::BadServer, "", "", "/host", "host"},
      {"h./x.htm", "", ServerAddress::BadServer, "", "", "/x.htm", "x.htm"},
      // A line end would write a header of the page's own.
      {"h/x.htm\r\nHost: evil", "", ServerAddress::BadServer, "", "", "", ""},
  };
  for (const Case& c : cases) {
    ServerAddress split = SplitServerAddress(c.url, c.defaultFile);
    EXPECT_EQ(split.Result, c.result) << c.url;
    EXPECT_EQ(split.Host, c.host) << c.url;
    EXPECT_EQ(split.Address, c.address) << c.url;
    EXPECT_EQ(split.Path, c.path) << c.url;
    EXPECT_EQ(split.FileName, c.file) << c.url;
  }
  EXPECT_EQ(SplitServerAddress("h/dir/").Directory, "/dir/");
}
