// Locale tables and their format strings: merged or refused whole, formatted or reported.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/localization/CompositeFormat.h"
#include "game/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Scratch();
  const std::string_view text = fuzzing::Text(data, size);
  Localization::Instance()->MergeLocaleText(text, "Localization/fuzz");
  // The same bytes as one format string.
  const Tessaly::FormatArg args[] = {7, -2.5, "text", true};
  try {
    (void)Tessaly::Format(text, args);
  } catch (const Tessaly::FormatError&) {
  }
  for (int key = 0; key < 4; ++key) (void)Localization::Instance()->GetString(key, {1, "a"});
  return 0;
}
