// TForm1: the texts that other programs of the installation send the main
// window, and the texts it sends to windows found by their title.
#include "base/scrambler.h"
#include "platform/application.h"
#include "platform/windowdirectory.h"
#include "shell/form1.h"
#include "shell/opentarget.h"
#include "viewer/requests/pathorigin.h"

void TForm1::WMCopyData(std::int32_t Sender, const std::string& Text) {
  // A text the reader sent came from its own pages, never from another
  // program: it neither opens anything with the host's rights nor ends the
  // reader.
  if (Handle != 0 && Sender == Handle) return;
  // A text that does not unscramble asks for nothing known: it ends the
  // reader like any other unknown text, which every peer may ask anyway.
  const std::optional<std::string> target = RequestedTarget(UnscrambleText(Text).value_or(""));
  if (!target) {
    TerminateApplication();
    return;
  }
  // Before the first tick there is no viewer to open anything in.
  if (!MainViewer) return;
  Windows->HideHintAndHelp();
  // Another program's open is the host's: its path is taken as it is.
  if (Frames->Up()) Frames->TearDown(*target, PathOrigin::Host);
  else OpenTarget(*MainViewer, ExeDir, *target, PathOrigin::Host);
}

bool TForm1::SendCopyData(const std::string& Text, std::string_view Title) {
  WindowDirectory& windows = Current<WindowDirectory>();
  if (windows.FindWindow(Title) == 0) return false;
  windows.Send(Handle, Title, Text);
  return true;
}
