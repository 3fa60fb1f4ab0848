/*
 * Starts one of three web servers through ServerProcess to serve a folder on a loopback port.
 * Python and busybox get their port through the "{port}" placeholder. nginx instead reads a
 * configuration file written beside the folder, so its port is chosen first and passed to
 * ServerProcess.
 */
#include "support/web_server.h"

#include <fstream>
#include <vector>

namespace fs = std::filesystem;

std::unique_ptr<ServerProcess> StartWebServer(const std::string& kind, const fs::path& root, std::string& skip) {
  if (kind == "python") {
    const std::string python = ServerProcess::Find("python3");
    // A missing program gives null without setting skip.
    if (python.empty()) return nullptr;
    return std::make_unique<ServerProcess>(python, std::vector<std::string>{"-m", "http.server", "{port}", "--bind",
                                                                            "127.0.0.1", "--directory", root.string()});
  }
  if (kind == "busybox") {
    const std::string busybox = ServerProcess::Find("busybox");
    if (busybox.empty()) return nullptr;
    return std::make_unique<ServerProcess>(
        busybox, std::vector<std::string>{"httpd", "-f", "-p", "127.0.0.1:{port}", "-h", root.string()});
  }
  // Any kind other than "python" and "busybox" is served by nginx. When nginx is not found on
  // PATH, it is also looked for at /usr/sbin/nginx.
  std::string nginx = ServerProcess::Find("nginx");
  if (nginx.empty() && fs::exists("/usr/sbin/nginx")) nginx = "/usr/sbin/nginx";
  if (nginx.empty()) {
    skip = "nginx is not installed: the nginx runs are skipped";
    return nullptr;
  }
  // A configuration of its own: one process in the foreground, everything
  // under a prefix folder of the test.
  const fs::path prefix = root.parent_path() / "nginx";
  // The logs folder under the prefix is made before nginx starts.
  fs::create_directories(prefix / "logs");
  const int port = ServerProcess::FreePort();
  // The temporary stream is flushed and closed at the end of this statement, before nginx reads
  // the file.
  std::ofstream(prefix / "nginx.conf")
      << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << (prefix / "nginx.pid").string()
      << ";\nerror_log stderr;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
      << "  default_type application/octet-stream;\n"
      << "  client_body_temp_path " << (prefix / "body").string() << ";\n  proxy_temp_path "
      << (prefix / "proxy").string() << ";\n  fastcgi_temp_path " << (prefix / "fastcgi").string()
      << ";\n  uwsgi_temp_path " << (prefix / "uwsgi").string() << ";\n  scgi_temp_path " << (prefix / "scgi").string()
      << ";\n  server {\n    listen 127.0.0.1:" << port << ";\n    server_name books.test;\n    root " << root.string()
      << ";\n  }\n}\n";
  // "-e stderr" sets the error log before the configuration is read, "-p" sets the prefix and "-c"
  // the file. The port passed here is the one written into the configuration.
  return std::make_unique<ServerProcess>(
      nginx, std::vector<std::string>{"-e", "stderr", "-p", prefix.string(), "-c", (prefix / "nginx.conf").string()},
      port);
}
