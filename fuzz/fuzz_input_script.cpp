// Input scripts (--input): any text is parsed or refused with one line.
#include <cstdint>
#include <vector>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Scratch();
  std::vector<engine::InputScriptEntry> out;
  if (engine::InputScript::Parse(fuzzing::Text(data, size), "fuzz.json", out)) {
    std::vector<engine::InputScriptEntry> back;
    // What was read is written and read back the same.
    if (!engine::InputScript::Parse(engine::InputScript::Write(out), "again.json", back) || back != out) __builtin_trap();
  }
  return 0;
}
