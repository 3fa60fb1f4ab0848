/*
 * Hands the dialog's options to the current dialog service.
 */
#include "platform/opendialog.h"

#include "platform/dialogs.h"

bool TOpenDialog::Execute() {
  auto chosen = Current<DialogService>().OpenFileName(Title, Filter, InitialDir);
  // A cancel leaves FileName as it was.
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}
