// Form texts of pages: the form set's method, host and action, and the
// form's name answered back.
#include <gtest/gtest.h>

#include "viewer_harness.h"

// After the FORM keyword, in any case, the text splits at $ into name, method and address, and the
// address splits at its first / into host and action; the trailing blank of "host.cn " stays. With
// no slash the host is empty. SAVE keeps the whole address as host and takes the last path part as
// action. A blank name becomes FORM1000, and the link text is rewritten to the name.
TEST_F(ViewerTest, FormTextsSetUpTheFormSetAndAnswerItsName) {
  struct Case {
    const char* text;
    const char* name;
    const char* method;
    const char* host;
    const char* action;
  } cases[] = {
      {"FORM quiz$GET$www.example.com/weiqi/quiz", "quiz", "GET", "www.example.com", "/weiqi/quiz"},
      {"FORM $post$ host.cn /a/b ", "FORM1000", "post", "host.cn ", "/a/b"},
      {"FORM s$$nohost", "s", "", "", "nohost"},
      {"form n$SAVE$x/y/template.txt", "n", "SAVE", "x/y/template.txt", "template.txt"},
  };
  for (const Case& c : cases) {
    std::string msg = c.text;
    viewer->HandleLink(msg);
    EXPECT_EQ(msg, c.name) << c.text;
    EXPECT_EQ(viewer->Forms.FormName, c.name) << c.text;
    EXPECT_EQ(viewer->Forms.Method, c.method) << c.text;
    EXPECT_EQ(viewer->Forms.Host, c.host) << c.text;
    EXPECT_EQ(viewer->Forms.Action, c.action) << c.text;
  }
}
