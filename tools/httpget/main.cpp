// httpget URL -o FILE [--pool]: fetches a URL with the reader's file
// downloader, or with its HTTP pool, printing every notice.
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "httpget.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return RunHttpGet(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
