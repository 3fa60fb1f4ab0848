// zvk: the package tool (list, extract, pack, label and check package
// files).
#include <QApplication>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "guitool.h"
#include "zvk_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The check lays pages out with the installed fonts, and makes their
  // scenes, whose bookshelf has menus: an application of widgets.
  std::unique_ptr<QApplication> app;
  if (!args.empty() && args[0] == "check") {
    PrepareGuiTool();
    app = std::make_unique<QApplication>(argc, argv);
  }
  return RunZvk(args, std::cout, std::cerr);
}
