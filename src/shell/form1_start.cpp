// TForm1: the ticks of Timer1 — the start tick, which makes the main viewer
// and opens the command line's target, and the deferred CLOSE and SHELL.
#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "platform/application.h"
#include "platform/launcher.h"
#include "shell/form1.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// Separates the program from its parameters in a SHELL command.
constexpr std::string_view kParameterMark = "~^^**^^~";
constexpr std::string_view kLocalOpen = "LOCALOPEN ";

// The one program that SHELL may start: the update program the viewer
// downloads into system\.
bool IsUpdateProgram(const fs::path& program, const std::string& exeDir) {
  const fs::path allowed = paths::HostPath(exeDir + "system\\" + std::string(installnames::UpdateProgram));
  std::error_code ec;
  return fs::is_regular_file(program, ec) && fs::equivalent(program, allowed, ec);
}

}  // namespace

void TForm1::Timer1Timer() {
  Timer1.SetEnabled(false);
  if (DeferredPending) {
    DeferredPending = false;
    RunDeferredCommand();
    return;
  }
  CreateMainViewer();
  OpenCommandLineTarget();
}

void TForm1::RunDeferredCommand() {
  const std::string command = std::exchange(DeferredCommand, {});
  if (command == "CLOSE") {
    TerminateApplication();
    return;
  }
  if (command.empty()) return;
  const std::size_t mark = command.find(kParameterMark);
  const std::string program = command.substr(0, mark);
  const std::string parameters = mark == std::string::npos ? "" : command.substr(mark + kParameterMark.size());
  // Only the verified update program starts, with its parameters as one
  // argument and no shell between; the window closes either way.
  const fs::path file = paths::HostPath(program);
  if (IsUpdateProgram(file, ExeDir) && Updater->VerifyProgram(paths::SystemPath(file))) {
    std::vector<std::string> arguments;
    if (!parameters.empty()) arguments.push_back(parameters);
    Current<Launcher>().StartProgram(file, arguments, file.parent_path());
  }
  Close();
}

void TForm1::CreateMainViewer() {
  MainViewer = std::make_unique<TDOCViewer>();
  MainViewer->SetParent(&Panel2);
  MainViewer->SetAlign(alClient);
  MainViewer->OnGetImage = [this](TBitmap& bitmap, const std::string& name) { DocViewerGetImage(bitmap, name); };
  MainViewer->SetProgressBar(&ProgressBar1);
  MainViewer->OnSendMessage = [this](std::string& msg) { DocViewerSendMessage(msg); };
  MainViewer->ShelfFile = ExeDir + "system\\tryShell.shl";
  MainViewer->Show();
}

void TForm1::OpenCommandLineTarget() {
  if (args_.empty()) {
    MainViewer->OpenBookFile(ExeDir + "system\\open.zvk");
    return;
  }
  // A first argument that does not unscramble asks for nothing known.
  const std::string target = UnscrambleText(args_.front()).value_or("");
  if (target == "LOCALM") MainViewer->OpenBookFile(ExeDir + "system\\localM.zvk");
  else if (target.starts_with(kLocalOpen)) MainViewer->OpenURL("OPENBOOK://" + target.substr(kLocalOpen.size()));
  else TerminateApplication();
}
