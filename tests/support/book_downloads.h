#pragma once
// Book downloads in the real reader: a book server that holds a download
// in the middle, so that a test can act while it runs, and the check that
// a downloaded book was kept byte for byte and put on the shelf.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "support/loopback_server.h"
#include "viewer/books/bookshelf.h"

// Serves `book` at `bookPath` of books.test: a HEAD of it answers with its
// length, its first GET with the head and the book's first ten bytes, the
// rest held until Release. Every other request is answered with what
// OnOther gives for it; each connection is closed once answered, but the
// held one.
class HeldBookServer {
public:
  explicit HeldBookServer(std::string book, std::string bookPath = "/b.zvk")
      : book_(std::move(book)), bookPath_(std::move(bookPath)) {
    server.OnData = [this](int c, const std::string& got) {
      if (!got.ends_with("\r\n\r\n")) return;
      asked.push_back(got.substr(0, got.find(" HTTP/")));
      const bool isBook = got.find(" " + bookPath_ + " ") != std::string::npos;
      if (isBook && got.starts_with("HEAD ")) {
        server.Send(c, Head());
      } else if (isBook && held_ < 0) {
        server.Send(c, Head() + book_.substr(0, 10));
        held_ = c;
        return;
      } else {
        server.Send(c, OnOther ? OnOther(got) : std::string("HTTP/1.0 404 Not Found\r\n\r\n"));
      }
      server.Close(c);
    };
    server.ServeAs("books.test:80");
  }

  // The head of a reply carrying the whole book.
  std::string Head() const { return "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(book_.size()) + "\r\n\r\n"; }
  const std::string& Book() const { return book_; }
  // The book's GET arrived and is held.
  bool Holding() const { return held_ >= 0 && !released_; }
  // Sends the rest of the book and closes its connection.
  void Release() {
    server.Send(held_, book_.substr(10));
    server.Close(held_);
    released_ = true;
  }

  // The reply to a request other than the book's HEAD and first GET.
  std::function<std::string(const std::string& request)> OnOther;
  // Each request's method and path ("GET /b.zvk"), in arrival order.
  std::vector<std::string> asked;
  LoopbackServer server;

private:
  std::string book_;
  std::string bookPath_;
  int held_ = -1;
  bool released_ = false;
};

// The book downloaded to `path` (a reader path) holds `bytes`, and the
// shelf in `shelfFile` lists it at that path under `title`.
inline ::testing::AssertionResult KeptAndShelved(const std::string& shelfFile, const std::string& path,
                                                 const std::string& bytes, const std::string& title) {
  if (ReadFileBytes(paths::HostPath(path)) != bytes) return ::testing::AssertionFailure() << path << " differs";
  const std::string books = Current<BookShelves>().Open(shelfFile)->BookList(kDefaultShelf);
  if (books.find(title + ";") == std::string::npos || books.find(";" + path + ";") == std::string::npos)
    return ::testing::AssertionFailure() << title << " at " << path << " is not in " << books;
  return ::testing::AssertionSuccess();
}
