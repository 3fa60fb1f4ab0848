/*
 * Supplies the console fallback, plus base-class answers for services with no person to ask: the
 * input query and the file and folder choices all report cancelled.
 */
#include "platform/dialogs.h"

#include <cstdio>

#include "base/gbk.h"

namespace {

class ConsoleDialogs : public DialogService {
public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    // Both texts are converted from GBK to UTF-8 before being written.
    std::fprintf(stderr, "[%s] %s\n", gbk::toUtf8(caption).c_str(), gbk::toUtf8(text).c_str());
    return FirstButtonAnswer(flags);
  }
};

}  // namespace

DialogService& DialogService::Fallback() {
  static ConsoleDialogs console;
  return console;
}

bool DialogService::InputQuery(std::string_view, std::string_view, std::string&) { return false; }

std::optional<std::string> DialogService::OpenFileName(std::string_view, std::string_view, std::string_view) {
  return std::nullopt;
}

std::optional<std::string> DialogService::SaveFileName(std::string_view, std::string_view, std::string_view,
                                                       std::string_view) {
  return std::nullopt;
}

std::optional<std::string> DialogService::ChooseFolder(std::string_view, std::string_view) { return std::nullopt; }

int FirstButtonAnswer(unsigned flags) {
  // Only the low four bits choose the button set, so icon bits are masked off: MB_YESNO |
  // MB_ICONQUESTION (0x24) still answers IDYES.
  switch (flags & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    // MB_OK and MB_OKCANCEL both end up here.
    default: return IDOK;
  }
}
