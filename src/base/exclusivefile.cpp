/*
 * Creation with O_EXCL fails atomically if the name exists; the descriptor closes at once.
 */
#include "base/exclusivefile.h"

#include <fcntl.h>
#include <unistd.h>

bool CreateFileExclusive(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}
