// Modal forms: the wait ends with the modal result, when the form is hidden
// and when it is freed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/application.h"
#include "platform/controls/form.h"
#include "platform/controls/simulatedinput.h"
#include "support/modal_answers.h"

// One form serves all four cases in turn, so the freeing case must come last; shown keeps the raw
// pointer for the cases before it.
TEST(ModalForm, TheWaitEndsWithTheResultWhenHiddenAndWhenFreed) {
  auto form = std::make_unique<TForm>();
  form->SetBorderStyle(bsNone);
  TForm* shown = form.get();
  struct Case {
    const char* what;
    std::function<void()> act;
    int result;
  } cases[] = {
      {"cancel", [&] { shown->SetModalResult(mrCancel); }, mrCancel},
      {"ok", [&] { shown->SetModalResult(mrOk); }, mrOk},
      {"hidden", [&] { shown->Hide(); }, mrNone},
      {"freed", [&] { form.reset(); }, mrCancel},
  };
  for (const Case& c : cases) {
    // ModalAnswers runs its single step while ShowModal waits: it checks that the form is visible,
    // then acts. Ran() confirms the step ran exactly once.
    ModalAnswers answers({[&] {
      EXPECT_TRUE(shown->Visible()) << c.what;
      c.act();
    }});
    EXPECT_EQ(shown->ShowModal(), c.result) << c.what;
    EXPECT_EQ(answers.Ran(), 1u) << c.what;
    // After the freeing case form is null, so visibility is checked only while the form still
    // exists.
    if (form) {
      EXPECT_FALSE(form->Visible()) << c.what;
    }
  }
  EXPECT_EQ(form, nullptr);
}

TEST(FormWindow, TheCloseQueryDecidesTheCloseButtonHidesAndASingleBorderKeepsTheProgramsSize) {
  TForm form;
  bool allow = false;
  int asked = 0;
  // The handler counts each query and answers with allow, so one test can drive both outcomes.
  form.OnCloseQuery = [&](bool& canClose) {
    ++asked;
    canClose = allow;
  };
  form.Show();
  // Close reports whether the form actually closed.
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.Visible());
  allow = true;
  EXPECT_TRUE(form.Close());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(asked, 2);

  // The title bar's close button: the form says it is hidden, and shows
  // again when asked.
  allow = false;
  form.Show();
  // The title bar's close button asks the same handler, so a refusal keeps the form visible.
  simulate::CloseButton(form);
  EXPECT_TRUE(form.Visible());
  allow = true;
  simulate::CloseButton(form);
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible());
  form.Hide();
  // Four queries in all: two Close calls and two close-button presses. Show and Hide do not ask.
  EXPECT_EQ(asked, 4);

  // With a single border, SetBounds sizes are taken exactly, whatever the earlier size.
  form.SetBorderStyle(bsSingle);
  form.SetBounds(0, 0, 300, 200);
  EXPECT_EQ(form.Width(), 300);
  form.SetBounds(0, 0, 320, 220);
  EXPECT_EQ(form.Width(), 320);
  EXPECT_EQ(form.Height(), 220);
  form.SetBorderStyle(bsSizeable);
  // A sizeable form is held at its minimum: 350 × 250 becomes 400 × 301. A 0 × 0 minimum lets 350
  // through again.
  form.SetMinimumSize(400, 301);
  form.SetBounds(0, 0, 350, 250);
  EXPECT_EQ(form.Width(), 400);
  EXPECT_EQ(form.Height(), 301);
  form.SetMinimumSize(0, 0);
  form.SetBounds(0, 0, 350, 250);
  EXPECT_EQ(form.Width(), 350);
}

TEST(FormWindow, AWindowWithoutCaptionCarriesTheApplicationsTitle) {
  const std::string before = ApplicationTitle();
  SetApplicationTitle("Reader \xD4\xC4\xB6\xC1\xC6\xF7");
  TForm untitled;
  untitled.Show();
  EXPECT_EQ(untitled.Caption(), "Reader \xD4\xC4\xB6\xC1\xC6\xF7");
  TForm titled;
  titled.SetCaption("Page");
  titled.Show();
  EXPECT_EQ(titled.Caption(), "Page");
  // An empty caption falls back to the application title again.
  titled.SetCaption("");
  EXPECT_EQ(titled.Caption(), "Reader \xD4\xC4\xB6\xC1\xC6\xF7");
  // Restores the earlier title so later tests see the one they started with.
  SetApplicationTitle(before);
}
