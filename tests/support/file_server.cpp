/*
 * Turns a loopback server into a small file server: each complete request is split into method and
 * path, looked up in the table, and answered once before the connection closes.
 */
#include "support/file_server.h"

void ServeFiles(LoopbackServer& server, const std::map<std::string, std::string>& files,
                std::function<void(const std::string& request)> onRequest) {
  // The handler keeps references to `server` and `files`, so both must outlive any request still
  // coming.
  server.OnData = [&server, &files, onRequest](int connection, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    // For GET /a HTTP/1.0, start is 4 and path is /a, so onRequest hears GET /a.
    const std::size_t start = got.find(' ') + 1;
    const std::string path = got.substr(start, got.find(' ', start) - start);
    if (onRequest) onRequest(got.substr(0, start) + path);
    const auto it = files.find(path);
    const std::string head =
        it == files.end() ? "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                          : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) + "\r\n\r\n";
    server.Send(connection, got.starts_with("HEAD ") || it == files.end() ? head : head + it->second);
    server.Close(connection);
  };
}
