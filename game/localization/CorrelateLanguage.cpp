/*
 * Maps the device language to a starting locale: Arabic, simplified and traditional Chinese have
 * their own, and every other value gets English.
 */
#include "game/localization/CorrelateLanguage.h"

#include "game/localization/SystemLanguage.h"

LocaleCode CorrelateLanguage::GetLanguage() {
  switch (SystemLanguages::Current()) {
    case SystemLanguage::Arabic: return LocaleCode::ar_SA;
    case SystemLanguage::ChineseSimplified: return LocaleCode::zh_CN;
    case SystemLanguage::ChineseTraditional: return LocaleCode::zh_TW;
    default: return LocaleCode::en_US;
  }
}
