#pragma once
// The window templates pushed in this process, in order of first opening, each once: what a run
// report's windowsOpened reads. Kept across scene reloads.

#include <algorithm>
#include <string>
#include <vector>

class WindowLog {
 public:
  static void Opened(const std::string& path) {
    auto& list = paths();
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
  }
  static const std::vector<std::string>& Paths() { return paths(); }
  static void Reset() { paths().clear(); }

 private:
  static std::vector<std::string>& paths() {
    static std::vector<std::string> p;
    return p;
  }
};
