#pragma once
// The file-open dialog with the class library's shape: set the options,
// then Execute asks the dialog service, so tests answer it.
#include <string>

class TOpenDialog {
public:
  // GBK texts; Filter in the form "Text|*.txt|All|*.*".
  std::string Title;
  std::string Filter;
  std::string InitialDir;
  // The chosen file after Execute answered true.
  std::string FileName;

  // True when the user chose a file.
  bool Execute();
};
