// pageshot: lays a page out with the installed fonts at a given width and
// writes it as a picture.
//   pageshot PAGE.txt [-w WIDTH] [-o OUT.png]
//   pageshot BOOK.zvk MEMBER [-w WIDTH] [-o OUT.png]
// Pictures come from the page's folder or package. Embedded objects stay
// empty room. The page's load scripts run as the reader runs them, in a
// sandbox, and what they ECHO stands in the picture. The messages the page
// sends are printed. A page that cannot be read whole (a damaged member or
// picture), a mistake (named with its line: in its mark-up, in what it
// names, in its scripts and in the units of its controls, under each
// unit's name) and a page taller than a picture may be are
// reported on standard error, and the tool ends with status 1; warnings
// are named with their lines too.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "collected_messages.h"
#include "guitool.h"
#include "pagecheck.h"
#include "pageshot.h"
#include "pagesource.h"
#include "terminal_text.h"

namespace {

int Usage() {
  std::fputs(
      "usage: pageshot PAGE.txt [-w WIDTH] [-o OUT.png]\n"
      "       pageshot BOOK.zvk MEMBER [-w WIDTH] [-o OUT.png]\n",
      stderr);
  return 2;
}

struct Arguments {
  std::vector<std::string> names;
  int width = 800;
  std::string output = "page.png";
};

bool parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "-w" || arg == "-o") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "-o") a.output = value;
      else if (!TryStrToInt(value, a.width) || a.width < 1 || a.width > 16000) return false;
    } else if (!arg.starts_with("-")) {
      a.names.push_back(arg);
    } else {
      return false;
    }
  }
  return a.names.size() == 1 || a.names.size() == 2;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!parse(argc, argv, a)) return Usage();
  PrepareGuiTool();
  // A page's scene may hold a bookshelf, which has menus.
  QApplication app(argc, argv);
  // Messages the libraries show (a damaged member) are printed instead.
  CollectedMessages messages;
  ScopedService<DialogService> guard(messages);
  auto reported = [&messages](const std::string& what) {
    std::vector<std::string> texts = messages.Take();
    for (const std::string& text : texts) std::cerr << "pageshot: " << what << ": " << TerminalText(text) << "\n";
    return !texts.empty();
  };
  std::error_code ec;
  if (std::filesystem::is_directory(a.names[0], ec)) {
    std::cerr << "pageshot: " << TerminalUtf8(a.names[0]) << " is a directory\n";
    return 1;
  }
  // A package is known by its name or by what it holds.
  const bool package = a.names[0].ends_with(".zvk") || a.names[0].ends_with(".ZVK") || IsPackageFile(a.names[0]);
  if (a.names.size() == 1 && package) {
    std::cerr << "pageshot: " << TerminalUtf8(a.names[0])
              << " is a book package: name the page to draw (pageshot BOOK.zvk index.txt)\n";
    return Usage();
  }
  try {
    std::unique_ptr<PageSource> source;
    if (a.names.size() == 2 && package) source = OpenPackageMember(a.names[0], gbk::fromUtf8(a.names[1]));
    else if (a.names.size() == 1) source = OpenMarkupFile(a.names[0]);
    else return Usage();
    std::string page = source->ReadPage();
    if (reported("the page cannot be read")) return 1;
    if (const std::string warning = Utf8Warning(page, a.names.back()); !warning.empty())
      std::cerr << "pageshot: warning: " << warning << "\n";
    ScriptConsole console;
    console.Message = [](const std::string& text) { std::cout << "message box: " << TerminalText(text) << "\n"; };
    PageCheck check(page, *source, a.width, &std::cout, console);
    PageShotResult shot = PageShot(check, a.output);
    std::cout << "wrote " << TerminalUtf8(a.output) << " (" << shot.width << " x " << shot.height << ")\n";
    bool whole = !reported("a picture cannot be read");
    for (const LineProblem& problem : check.Problems())
      std::cerr << "pageshot: " << (problem.Line > 0 ? "line " + std::to_string(problem.Line) + ": " : "")
                << (problem.Warning ? "warning: " : "") << TerminalText(problem.Text) << "\n";
    MemberFindings members([&whole](const std::string& member, const LineProblem& problem) {
      std::cerr << "pageshot: " << TerminalText(member) << ": "
                << (problem.Line > 0 ? "line " + std::to_string(problem.Line) + ": " : "")
                << (problem.Warning ? "warning: " : "") << TerminalText(problem.Text) << "\n";
      whole = whole && problem.Warning;
    });
    for (const PageControl& control : check.Controls()) members.Add(control.Unit, control.Problems);
    for (const ShownPage& shown : check.ShownPages()) members.Add(shown.Page, shown.Problems, "shown " + shown.Where);
    whole = whole && !check.HasErrors();
    if (shot.pageHeight > shot.height) {
      std::cerr << "pageshot: the page is " << shot.pageHeight << " pixels tall; the picture shows its first "
                << shot.height << "\n";
      whole = false;
    }
    return whole ? 0 : 1;
  } catch (const std::exception& e) {
    reported("the package cannot be read");
    std::cerr << "pageshot: " << TerminalMessage(e.what()) << "\n";
    return 1;
  }
}
