#include "app/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

std::optional<ProcessMemory> ReadProcessMemory() {
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return std::nullopt;
  // A mapping's header names its file, if any; its Rss line follows. Files under /memfd: are
  // anonymous memory with a name.
  char line[4096];
  bool fileBacked = false;
  long long ownKb = 0, residentKb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "Rss:", 4) == 0) {
      const long long kb = std::atoll(line + 4);
      residentKb += kb;
      if (!fileBacked) ownKb += kb;
      continue;
    }
    const char* space = std::strchr(line, ' ');
    const char* colon = std::strchr(line, ':');
    // Headers start "start-end perms ..."; field lines start "Name:".
    if (!space || (colon && colon < space)) continue;
    const char* path = std::strchr(line, '/');
    fileBacked = path && std::strncmp(path, "/memfd:", 7) != 0 && std::strncmp(path, "/dev/zero", 9) != 0 &&
                 std::strncmp(path, "/SYSV", 5) != 0;
  }
  std::fclose(f);
  return ProcessMemory{static_cast<double>(ownKb) / 1024.0, static_cast<double>(residentKb) / 1024.0};
}

void ReturnFreeMemory(bool playing, int frame) {
  constexpr int kEveryFrames = 300;
  static int last = -kEveryFrames;
  if (playing || frame - last < kEveryFrames) return;
  last = frame;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace app
