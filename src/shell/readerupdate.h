#pragma once
// The reader's version checks and update: the check of "VERSION " texts,
// the update dialog (made once, on the first outdated check) and the
// verification of programs before they start.
#include <memory>

#include "shell/readerparts.h"
#include "shell/update/formupdate.h"

class ReaderUpdate : public SelfUpdate {
public:
  explicit ReaderUpdate(TForm1& Owner) : owner_(Owner) {}
  std::string CheckVersions(const std::string& Text) override;
  bool RunUpdateDialog(const std::string& Items) override;
  UpdateSignature VerifyProgram(const std::string& Path) override;

private:
  TForm1& owner_;
  std::unique_ptr<TFormUpdate> dialog_;
};
