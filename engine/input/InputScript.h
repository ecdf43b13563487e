#pragma once
// A scripted finger: a JSON list of {"frame": n, "touch": "down"|"up"|"move", "x": px, "y": px}
// in pixels of the 1080x1920 reference screen, y counted up from the bottom edge. Frame n is the
// n-th frame of the run (the first frame is 1). Recordings are written in the same format.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputScriptEntry {
  enum class Action { Down, Up, Move };
  int frame = 0;
  Action action = Action::Down;
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const InputScriptEntry&) const = default;
};

class InputScript {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  /// Bounds of a script: its size, its entries, its frame numbers and coordinates.
  static constexpr size_t kMaxBytes = size_t{64} << 20;
  static constexpr size_t kMaxEntries = 2000000;
  static constexpr long long kMaxFrame = 2147483647;
  static constexpr double kMaxCoordinate = 1e6;

  /// Parses a script; on bad text logs one error line naming `fileForErrors` and returns false
  /// with `out` unchanged. Entries come out ordered by frame (stable).
  static bool Parse(std::string_view text, const std::string& fileForErrors, std::vector<InputScriptEntry>& out);
  static bool Load(const std::string& path, std::vector<InputScriptEntry>& out);
  static std::string Write(const std::vector<InputScriptEntry>& entries);
  /// False and one error line if the file cannot be written.
  static bool Save(const std::string& path, const std::vector<InputScriptEntry>& entries);
};

}  // namespace engine
