// TForm1: the ticks of Timer1 — the start tick, which makes the main viewer
// and opens the command line's target, and the deferred CLOSE and SHELL,
// which hands over to a downloaded update program once SHELL put it in
// place.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "shell/form1.h"
#include "shell/opentarget.h"
#include "shell/readertexts.h"
#include "shell/update/updatetexts.h"
#include "shell/update/updateverifier.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// The staged update program that `program` names, with its signature
// beside it, where a view staged it: a file of its own (not a link to
// another) under one of the staging names in cache\. Nothing else is ever
// started by a SHELL text, which pages can send too.
std::optional<fs::path> StagedUpdate(const fs::path& program, const std::string& exeDir) {
  for (int n = 1; n <= installnames::StagedUpdateNames; ++n) {
    const fs::path staged = paths::HostPath(exeDir + "cache\\" + installnames::StagedUpdateName(n));
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(staged, ec)) && fs::equivalent(program, staged, ec)) return staged;
  }
  return std::nullopt;
}

fs::path SignatureBeside(const fs::path& file) {
  fs::path signature = file;
  signature += std::string(installnames::SignatureSuffix);
  return signature;
}

}  // namespace

void TForm1::Timer1Timer() {
  Timer1.SetEnabled(false);
  if (DeferredPending) {
    DeferredPending = false;
    RunDeferredCommand();
    return;
  }
  // Centred here rather than as it maps: a window moved in the moment it is
  // mapped can be left unmapped by a window manager that is taking over the
  // screen then.
  PlaceWindow(Width(), Height(), true);
  CreateMainViewer();
  OpenCommandLineTarget();
}

void TForm1::RunDeferredCommand() {
  const std::string command = std::exchange(DeferredCommand, {});
  if (command == messagenames::CloseWord) {
    TerminateApplication();
    return;
  }
  // The update program verified and put in place when its SHELL came; the
  // reader closes once it runs.
  if (!command.starts_with(messagenames::ShellCommand)) return;
  StartUpdateProgram(command.substr(messagenames::ShellCommand.size()));
  Close();
}

void TForm1::TakeUpdateProgram(std::string& Msg) {
  // The program and its parameters are split at the first parameter mark.
  using messagenames::ParameterMark;
  const std::string command = Msg.substr(std::min(Msg.size(), messagenames::ShellCommand.size()));
  const std::size_t mark = command.find(ParameterMark);
  const std::string program = command.substr(0, mark);
  const std::string parameters = mark == std::string::npos ? "" : command.substr(mark + ParameterMark.size());
  // A program that is not put in place is not started: the reader stays
  // open, says why, and the view that asked goes back to its page.
  if (!InstallStagedUpdate(program)) {
    Msg = messagenames::ShellRefused;
    return;
  }
  // Started at the next tick, outside the handling of this message, since
  // the reader then closes.
  Defer(std::string(messagenames::ShellCommand) + parameters);
}

bool TForm1::InstallStagedUpdate(const std::string& Program) {
  DialogService& dialogs = Current<DialogService>();
  const std::optional<fs::path> found = StagedUpdate(paths::HostPath(Program), ExeDir);
  if (!found) {
    dialogs.ShowMessage(readertexts::UpdateNotStaged);
    return false;
  }
  const fs::path& staged = *found;
  const fs::path signature = SignatureBeside(staged);
  const UpdateSignature verdict = Updater->VerifyProgram(paths::SystemPath(staged));
  std::error_code ec;
  fs::remove(signature, ec);
  if (verdict != UpdateSignature::Good) {
    // An unverified program is not kept for anyone to start later.
    fs::remove(staged, ec);
    dialogs.ShowMessage(verdict == UpdateSignature::Missing ? readertexts::UpdateUnsigned
                                                            : readertexts::UpdateSignatureWrong);
    return false;
  }
  const fs::path program = paths::HostPath(InstalledUpdateProgram());
  fs::rename(staged, program, ec);
  if (ec) {
    fs::remove(staged, ec);
    dialogs.ShowMessage(updatetexts::UpdateProgramMissing);
    return false;
  }
  MarkProgram(InstalledUpdateProgram());
  return true;
}

void TForm1::StartUpdateProgram(const std::string& Parameters) {
  const fs::path program = paths::HostPath(InstalledUpdateProgram());
  // The parameters go as one argument, with no shell between.
  std::vector<std::string> arguments;
  if (!Parameters.empty()) arguments.push_back(Parameters);
  Current<Launcher>().StartProgram(program, arguments, program.parent_path());
}

std::string TForm1::InstalledUpdateProgram() const {
  return ExeDir + installnames::SystemFile(installnames::UpdateProgram);
}

void TForm1::CreateMainViewer() {
  MainViewer = std::make_unique<TDOCViewer>();
  MainViewer->SetParent(&Panel2);
  MainViewer->SetAlign(alClient);
  MainViewer->OnGetImage = [this](TBitmap& bitmap, const std::string& name) { DocViewerGetImage(bitmap, name); };
  MainViewer->SetProgressBar(&ProgressBar1);
  MainViewer->OnSendMessage = [this](std::string& msg) { DocViewerSendMessage(msg); };
  MainViewer->ShelfFile = ExeDir + installnames::SystemFile(installnames::ShelfFile);
  MainViewer->Show();
}

void TForm1::OpenCommandLineTarget() {
  // No argument asks for the start book; a first argument that does not
  // unscramble asks for nothing known. The command line is the host's.
  const std::optional<std::string> target =
      args_.empty() ? std::string() : RequestedTarget(UnscrambleText(args_.front()).value_or(""));
  if (!target) {
    TerminateApplication();
    return;
  }
  OpenTarget(*MainViewer, ExeDir, *target, PathOrigin::Host);
  // A book that is not there was named in a message; the reader starts on
  // its start book instead of an empty window.
  if (!target->empty() && !MainViewer->ShowsPage()) OpenTarget(*MainViewer, ExeDir, {}, PathOrigin::Host);
}
