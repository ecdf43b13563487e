#pragma once
// The locale a first start uses: chosen from the device language. Japanese is offered in the
// settings only, never picked by itself.

#include "game/localization/LocaleCode.h"

class CorrelateLanguage {
 public:
  static LocaleCode GetLanguage();
};
