/*
 * Writes through a sibling temporary that takes the target's place only after flush and close
 * succeed; a failure after the open also unlinks that temporary.
 */
#include "engine/core/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The temporary sits in the target's own directory because rename cannot cross file systems; the
  // process id keeps two running programs off each other's file.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // A write that returns 0 need not set errno, so ENOSPC fills in for zero and writeErrno is
  // nonzero whenever bytes are missing.
  const int writeErrno = done < bytes.size() ? (errno ? errno : ENOSPC) : 0;
  // Some file systems only report a full disk when the data reaches it.
  const bool synced = writeErrno == 0 && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno.
  const int syncErrno = synced ? 0 : errno;
  const bool closed = ::close(fd) == 0;
  if (writeErrno || !synced || !closed) {
    error = std::strerror(writeErrno ? writeErrno : syncErrno ? syncErrno : errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
