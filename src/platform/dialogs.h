#pragma once
// The dialog service: message boxes with the class library's button sets
// and answers, an input query, and file and folder choices. Programs
// install the windowed service; tests install a recording fake so that no
// test ever waits for a person. Every text is GBK.
#include <optional>
#include <string>
#include <string_view>

#include "base/service.h"

// Button sets and icons of a message box (combined with "|").
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};

// Answers of a message box.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class DialogService {
public:
  virtual ~DialogService() = default;
  virtual int MessageBox(std::string_view text, std::string_view caption, unsigned flags) = 0;
  // The class library's ShowMessage: OK box with the program's title.
  void ShowMessage(std::string_view text) { MessageBox(text, "", MB_OK); }
  // Returns false when cancelled; `value` holds the initial and then the
  // entered text. A service without a person to ask answers "cancelled"
  // here and in the file and folder choices.
  virtual bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value);
  // `filter` uses the class library's form: "Text|*.txt|All|*.*".
  virtual std::optional<std::string> OpenFileName(std::string_view caption, std::string_view filter,
                                                  std::string_view initialDir);
  virtual std::optional<std::string> SaveFileName(std::string_view caption, std::string_view filter,
                                                  std::string_view initialDir, std::string_view fileName);
  // A folder whose path GBK cannot hold comes back as an empty text, so
  // that the caller can say why it cannot take it.
  virtual std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view initialDir);

  // Until a program installs a service, a console service writes boxes to
  // standard error and answers as if the first button (or Cancel, for
  // questions of files and text) were chosen.
  static DialogService& Fallback();
};

// The answer of a box's first button (OK, Abort, Yes, Retry), which a
// service without a person to ask gives.
int FirstButtonAnswer(unsigned flags);

// The windowed service on Qt; needs a running QApplication.
DialogService& QtDialogs();
