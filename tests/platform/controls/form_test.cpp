// Modal forms: the wait ends with the modal result, when the form is hidden
// and when it is freed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/form.h"
#include "support/modal_answers.h"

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
      {"freed", [&] { form.reset(); }, mrNone},
  };
  for (const Case& c : cases) {
    ModalAnswers answers({[&] {
      EXPECT_TRUE(shown->Visible()) << c.what;
      c.act();
    }});
    EXPECT_EQ(shown->ShowModal(), c.result) << c.what;
    EXPECT_EQ(answers.Ran(), 1u) << c.what;
    if (form) EXPECT_FALSE(form->Visible()) << c.what;
  }
  EXPECT_EQ(form, nullptr);
}
