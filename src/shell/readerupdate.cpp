/*
 * Serves the update seam from the owner window's executable folder: checks version texts, runs the
 * update dialog centred on the owner, and checks program signatures at host paths.
 */
#include "shell/readerupdate.h"

#include "base/paths.h"
#include "shell/form1.h"
#include "shell/update/updateverifier.h"
#include "shell/update/versioncheck.h"

std::string ReaderUpdate::CheckVersions(const std::string& Text) { return ::CheckVersions(owner_.ExeDir, Text); }

bool ReaderUpdate::RunUpdateDialog(const std::string& Items) {
  // The dialog and its handlers are set up once and reused by later runs.
  if (!dialog_) {
    dialog_ = std::make_unique<TFormUpdate>(owner_.ExeDir);
    dialog_->OnProgramUnpacked = &TForm1::MarkProgram;
    dialog_->OnFirstUninstaller = &TForm1::CreateShortcuts;
  }
  TFormUpdate& dialog = *dialog_;
  // Centres the dialog on the owner: an 800-wide owner at left 100 with a 400-wide dialog gives
  // left 300.
  dialog.SetBounds(owner_.Left() + (owner_.Width() - dialog.Width()) / 2,
                   owner_.Top() + (owner_.Height() - dialog.Height()) / 2, dialog.Width(), dialog.Height());
  dialog.UpdateList = Items;
  dialog.Run();
  return dialog.MainFetched;
}

UpdateSignature ReaderUpdate::VerifyProgram(const std::string& Path) {
  return CheckUpdateSignature(paths::HostPath(Path));
}
