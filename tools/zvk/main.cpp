// zvk: the package tool (list, extract, pack and label package files).
#include <iostream>
#include <string>
#include <vector>

#include "zvk_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunZvk(args, std::cout, std::cerr);
}
