/*
 * Checks the HTTP reply parser by feeding it raw reply text and comparing what it reports: whether
 * the reply is complete before any close, the body it yields, and why no body came. A table of
 * cases covers chunked, Content-Length and close-delimited framings, header spellings, and gzip or
 * deflate bodies built by a local zlib helper. Further tests feed a reply one byte at a time, hit
 * the size limit on raw input and on inflated output, and check that a reply made for a HEAD
 * request ends at its headers. Each check uses a fresh reply object: Append first, then the
 * queries.
 */
#include "net/http/httpreply.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One mebibyte (1 << 20 = 1048576 bytes), far above every reply in the table, so only the limits
// test reaches a limit.
constexpr std::size_t kLimit = 1 << 20;

// The windowBits argument picks the framing: 15 gives the zlib wrapper, -15 raw deflate, and 15 +
// 16 the gzip wrapper.
std::string Compress(const std::string& data, int windowBits) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The output buffer gets deflateBound plus 32 bytes of slack so that the single Z_FINISH call
  // below can end the stream in one pass.
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  // zlib's next_in is a non-const pointer, hence the const_cast; deflate only reads its input.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Trims the unused slack, leaving exactly the compressed bytes.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
std::string Gzip(const std::string& data) { return Compress(data, 15 + 16); }

struct Case {
  const char* name;
  std::string reply;
  bool complete;                    // before any close
  std::optional<std::string> body;  // read at completion or close
  // Why no body: it ended early, or came whole and cannot be read.
  HttpReply::Fault fault = HttpReply::Fault::None;
};

TEST(HttpReply, FramingsAndHeaderForms) {
  // The same Content-Encoding: deflate must be readable both with the zlib wrapper (15) and as a
  // raw stream (-15), so both forms are built.
  const std::string deflated = Compress("inflated text", 15);
  const std::string rawDeflated = Compress("raw text", -15);
  const std::string gzipped = Gzip("zipped page");
  const std::vector<Case> cases = {
      {"chunked reply with Content-Type last",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: text/html\r\n\r\n"
       "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
       true, "hello world"},
      {"header after Content-Type, lower-case names, chunk extension",
       "HTTP/1.1 200 OK\r\ncontent-type: text/html\r\ntransfer-encoding: Chunked\r\nx-a: b\r\n\r\n"
       "3;name=v\r\nabc\r\n0\r\nTrailer: t\r\n\r\n",
       true, "abc"},
      {"chunk sizes in either case of hex",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\n\r\n", true,
       "0123456789abcdefghij"},
      {"Content-Length body, extra bytes ignored", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbodyXX", true, "body"},
      {"Content-Length body not yet whole", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nbody", false, std::nullopt,
       HttpReply::Fault::CutShort},
      {"empty Content-Length body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", true, ""},
      {"unreadable Content-Length: delimited by the close", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\npage", false,
       "page"},
      {"close-delimited body", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>page</p>", false, "<p>page</p>"},
      {"bare line feeds", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n2\nok\n0\n\n", true, "ok"},
      {"no headers at all", "just text\r\n\r\nmore", false, "just text\r\n\r\nmore"},
      {"headers without a status line", "Content-Length: 2\r\n\r\nhi", true, "hi"},
      {"headers cut short by the close", "HTTP/1.1 200 OK\r\nContent-Ty", false, std::nullopt,
       HttpReply::Fault::CutShort},
      {"chunked body cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", false, std::nullopt,
       HttpReply::Fault::CutShort},
      {"last chunk without the final empty line",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n", false, "ok"},
      {"size line that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
       true, std::nullopt, HttpReply::Fault::Unreadable},
      {"chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n",
       true, std::nullopt, HttpReply::Fault::Unreadable},
      {"huge chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\nx", true,
       std::nullopt, HttpReply::Fault::Unreadable},
      {"gzip body",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gzipped.size()) + "\r\n\r\n" +
           gzipped,
       true, "zipped page"},
      {"deflate body in the zlib form", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n\r\n" + deflated, false,
       "inflated text"},
      {"deflate body sent raw", "HTTP/1.1 200 OK\r\nContent-Encoding: Deflate\r\n\r\n" + rawDeflated, false,
       "raw text"},
      {"damaged gzip body", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzipped.substr(0, gzipped.size() / 2),
       false, std::nullopt, HttpReply::Fault::Unreadable},
      {"whole reply whose gzip body is damaged",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 10\r\n\r\nnot gzip!!", true, std::nullopt,
       HttpReply::Fault::Unreadable},
  };
  // Every case is appended whole in one call. Failure is read after TakeBody because the fault a
  // case expects is the reason TakeBody gave no body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpReply reply(kLimit);
    reply.Append(c.reply);
    EXPECT_EQ(reply.Complete(), c.complete);
    EXPECT_EQ(reply.TakeBody(), c.body);
    EXPECT_EQ(reply.Failure(), c.fault);
  }
}

// Complete must stay false through every prefix and turn true only with the final empty line after
// the zero-size chunk.
TEST(HttpReply, CompleteOnlyWhenTheLastPieceArrives) {
  const std::string whole =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
  HttpReply reply(kLimit);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    reply.Append(whole.substr(i, 1));
    // i + 1 equals whole.size() only on the last byte, so exactly one iteration expects true.
    EXPECT_EQ(reply.Complete(), i + 1 == whole.size()) << "after byte " << i;
  }
  // Size counts every appended byte, headers included, not just the body.
  EXPECT_EQ(reply.Size(), whole.size());
  EXPECT_EQ(reply.TakeBody(), "hello world");
}

TEST(HttpReply, LimitsGuardMemory) {
  HttpReply small(8);
  // This status line is 17 bytes, already past the limit of 8, so TooLarge holds before any header
  // ends.
  small.Append("HTTP/1.1 200 OK\r\n");
  EXPECT_TRUE(small.TooLarge());
  EXPECT_EQ(small.TakeBody(), std::nullopt);

  // A small compressed body that inflates beyond the limit is refused.
  const std::string bomb = Gzip(std::string(4096, 'a'));
  // 4096 identical bytes gzip to far less than 1024, so the raw input stays under the limit
  // (asserted below) and only inflation crosses it, which shows up as Fault::TooLarge rather than
  // TooLarge().
  HttpReply reply(1024);
  reply.Append("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + bomb);
  ASSERT_FALSE(reply.TooLarge());
  EXPECT_EQ(reply.TakeBody(), std::nullopt);
  EXPECT_EQ(reply.Failure(), HttpReply::Fault::TooLarge);
}

// A reply to HEAD ends at its headers whatever its Content-Length or
// encoding says; one without headers ends at the close.
TEST(HttpReply, AReplyToHeadEndsAtItsHeaders) {
  // The first 20 bytes end inside the header block, so neither reply is complete; the rest brings
  // the empty line, and the reply completes despite a Content-Length of 5000 or a chunked,
  // gzip-encoded body.
  for (const char* head : {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n",
                           "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n"}) {
    HttpReply reply = HttpReply::ToHead(kLimit);
    reply.Append(std::string(head).substr(0, 20));
    EXPECT_FALSE(reply.Complete()) << head;
    reply.Append(std::string(head).substr(20));
    EXPECT_TRUE(reply.Complete()) << head;
    EXPECT_TRUE(reply.Finish()) << head;
    EXPECT_EQ(reply.Status(), 200);
  }
  // Text with no header block never completes on its own; Finish still accepts it.
  HttpReply bare = HttpReply::ToHead(kLimit);
  bare.Append("no headers");
  EXPECT_FALSE(bare.Complete());
  EXPECT_TRUE(bare.Finish());
}

}  // namespace
