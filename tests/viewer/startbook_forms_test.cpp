// The start book's quiz page in a view: its form fields are controls of the
// view that take typing and clicks.
#include <gtest/gtest.h>

#include "base/paths.h"
#include "platform/controls/simulatedinput.h"
#include "viewer_harness.h"

TEST_F(ViewerTest, TheStartBooksQuizPageShowsWorkingFormFields) {
  const std::filesystem::path book = install.path() / "system" / "open.zvk";
  std::vector<std::pair<std::string, std::string>> pages;
  for (const auto& entry : std::filesystem::directory_iterator(GOREADER_START_BOOK))
    pages.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
  WriteBook(book, pages);
  form.SetBounds(0, 0, 640, 700);
  viewer->SetBounds(0, 0, 640, 700);
  viewer->OpenBookFile(paths::SystemPath(book));
  ASSERT_NE(viewer->Page().Content().Source.find("FILE://notes.txt"), std::string::npos);
  viewer->OpenURL("FILE://notes.txt", PathOrigin::Host);
  viewer->Repaint();

  TFormObject& forms = viewer->Forms();
  EXPECT_EQ(forms.FormName, "quiz");
  EXPECT_EQ(forms.Host, "www.example.com");
  ASSERT_EQ(forms.Inputs.size(), 1u);
  ASSERT_EQ(forms.Radios.size(), 3u);
  ASSERT_EQ(forms.Selects.size(), 1u);
  ASSERT_EQ(forms.TextAreas.size(), 1u);
  ASSERT_EQ(forms.Hiddens.size(), 1u);
  ASSERT_EQ(forms.SubmitButtons.size(), 1u);
  ASSERT_EQ(forms.ResetButtons.size(), 1u);
  TButton& submit = *forms.SubmitButtons[0]->Button;
  TButton& reset = *forms.ResetButtons[0]->Button;
  EXPECT_EQ(submit.Caption(), "\xCC\xE1\xBD\xBB");  // 提交
  EXPECT_TRUE(submit.Visible() && reset.Visible());
  EXPECT_EQ(reset.Parent(), viewer.get());

  // A click where the page shows the third radio button checks it.
  TRadioButton& four = *forms.Radios[2]->Control;
  EXPECT_EQ(forms.Radios[2]->Name, "answer");
  EXPECT_EQ(forms.Radios[2]->Value, "4");
  simulate::Click(*viewer, {four.Left() + 4, four.Top() + four.Height() / 2});
  EXPECT_TRUE(four.Checked());
  EXPECT_FALSE(forms.Radios[0]->Control->Checked());

  TComboBox& lesson = *forms.Selects[0]->Control;
  ASSERT_EQ(lesson.ItemCount(), 3);
  EXPECT_EQ(lesson.Item(1), "\xC6\xF8\xD3\xEB\xB4\xF2\xB3\xD4");  // 气与打吃
  lesson.SetItemIndex(1);
  EXPECT_EQ(forms.Selects[0]->ChosenValue(), "ATARI");  // option values come upper-cased

  simulate::Text(*forms.Inputs[0]->Control, "Li");
  simulate::Text(*forms.TextAreas[0]->Control, "four liberties");
  EXPECT_EQ(forms.FieldValue("reader"), "\"Li\"");
  EXPECT_EQ(forms.FieldValue("notes"), "four liberties");

  // The page says what its GET sends: the reader's name and the lesson (and
  // the book, which the page fills in), not the answer or the notes.
  std::string sent;
  forms.OnSubmit = [&](const std::string& target, TMemoryStream*) { sent = target; };
  simulate::Click(*viewer, {submit.Left() + submit.Width() / 2, submit.Top() + submit.Height() / 2});
  EXPECT_EQ(sent, "***http://www.example.com/weiqi/quiz?&reader=Li&book=start&lesson=ATARI");
  const std::string& source = viewer->Page().Content().Source;
  const std::string sends = "\xBB\xE1\xB7\xA2\xCB\xCD";  // 会发送
  const std::size_t said = source.find(sends);
  ASSERT_NE(said, std::string::npos);
  const std::size_t from = source.rfind("\xA3\xBA", said);  // the "：" before it
  ASSERT_NE(from, std::string::npos);
  const std::string whatIsSent = source.substr(from, said - from);
  EXPECT_NE(whatIsSent.find("\xC3\xFB\xD7\xD6"), std::string::npos) << "名字";
  EXPECT_NE(whatIsSent.find("\xD2\xBB\xBF\xCE"), std::string::npos) << "一课";
  EXPECT_EQ(whatIsSent.find("\xB4\xF0\xB0\xB8"), std::string::npos) << "答案";
  EXPECT_EQ(whatIsSent.find("\xB1\xCA\xBC\xC7"), std::string::npos) << "笔记";
  // The reset button, clicked where the page shows it, empties them again.
  simulate::Click(*viewer, {reset.Left() + reset.Width() / 2, reset.Top() + reset.Height() / 2});
  EXPECT_EQ(forms.FieldValue("reader"), "\"\"");
  EXPECT_EQ(forms.FieldValue("notes"), "");

  // The page says where the form sends its answers, and the answer is a
  // page of the book, there without a network.
  ASSERT_NE(viewer->Page().Content().Source.find("\xB2\xE2\xD1\xE9\xB7\xFE\xCE\xF1\xC6\xF7"),
            std::string::npos);  // 测验服务器
  ASSERT_NE(viewer->Page().Content().Source.find("FILE://quizanswer.txt"), std::string::npos);
  viewer->OpenURL("FILE://quizanswer.txt", PathOrigin::Host);
  EXPECT_NE(viewer->Page().Content().Source.find("\xCB\xC4\xBF\xDA\xC6\xF8"), std::string::npos);  // 四口气
  EXPECT_NE(viewer->Page().Content().Source.find("FILE://notes.txt"), std::string::npos);
}
