// Multipart requests that page scripts build part by part.
#include <gtest/gtest.h>

#include <regex>

#include "viewer/requests/postbody.h"

namespace {

// Builds one text part as the expected body shows it: the boundary line, a form-data header naming
// the field, a blank line, then the value and a line end.
std::string part(const std::string& name, const std::string& value) {
  return "-----------------------------7d328ac540\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
         value + "\r\n";
}

}  // namespace

TEST(PostBuilder, TextAfterAFileStartsOnItsOwnLineAndFinishPutsTheHeaderInFront) {
  TPostBody post;
  AddPostTextPart("a", "1", post);
  TMemoryStream sound(std::string("RIFF"));
  // In the expected body the file part comes after an extra line end, and its header carries a
  // temporary file name with a numbered middle.
  AddPostFilePart("snd", post, sound);
  // The expected body names this field only "b", so the quote and line end never reach the part
  // header.
  AddPostTextPart("b\"\r\n", "2", post);
  ASSERT_TRUE(FinishPostRequest(post, "H", "/A"));
  std::string body = part("a", "1") +
                     "\r\n-----------------------------7d328ac540\r\n"
                     "Content-Disposition: form-data; name=\"snd\"; filename=\"WVN@.WVN.tmp\"\r\n"
                     "Content-Type: */*\r\n\r\nRIFF\r\n" +
                     part("b", "2") + "\r\n-----------------------------7d328ac540--\r\n";
  // The temporary name's digits vary from run to run, so they become "@" before the comparison.
  std::string request = std::regex_replace(post.Stream().Bytes(), std::regex("WVN[0-9]+\\.WVN"), "WVN@.WVN");
  // Content-Length counts only what follows the first blank line; the 4 skips that "\r\n\r\n"
  // itself.
  std::size_t realBody = post.Stream().Bytes().size() - post.Stream().Bytes().find("\r\n\r\n") - 4;
  EXPECT_EQ(request,
            "POST /A HTTP/1.1\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
            "application/vnd.ms-excel, application/msword, */*\r\n"
            "Accept-Language: zh-cn\r\n"
            "Content-Type: multipart/form-data; boundary=---------------------------7d328ac540\r\n"
            "Accept-Encoding: gzip, deflate\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0b; Windows 98)\r\n"
            "Host: H\r\n"
            "Content-Length: " +
                std::to_string(realBody) + "\r\nConnection: close\r\nCache-Control: no-cache\r\n\r\n" + body);
  // Finishing leaves the stream rewound to its start.
  EXPECT_EQ(post.Stream().Position(), 0);
  // A host holding a line end would add a header of its own, so finishing is refused.
  EXPECT_FALSE(FinishPostRequest(post, "H\r\nX: y", "/A"));
}
