#include "engine/assets/Files.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  // stdio with one sized read: streams cost two buffers and a copy, which shows on a scene reload.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return std::nullopt;
  struct stat info {};
  if (fstat(fileno(in.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t got = std::fread(text.data(), 1, text.size(), in.get());
  if (std::ferror(in.get())) return std::nullopt;
  text.resize(got);
  // A file that grew since it was measured is read to its end.
  char chunk[4096];
  while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) text.append(chunk, got);
  if (std::ferror(in.get())) return std::nullopt;
  return text;
}

}  // namespace engine
