#pragma once
// The five locales. The value's name is its text form ("en_US"); files and the stored choice
// use the same text with "-" for "_" ("en-US").

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Fields.h"

enum class LocaleCode : int {
  zh_CN = 1,
  zh_TW = 2,
  en_US = 3,
  ar_SA = 4,
  ja_JP = 5,
};

template <>
struct engine::EnumNames<LocaleCode> {
  static constexpr EnumName<LocaleCode> values[] = {
      {"zh_CN", LocaleCode::zh_CN}, {"zh_TW", LocaleCode::zh_TW}, {"en_US", LocaleCode::en_US},
      {"ar_SA", LocaleCode::ar_SA}, {"ja_JP", LocaleCode::ja_JP},
  };
};

namespace LocaleCodes {

/// "en-US" for en_US: the asset name and the stored text.
std::string FileText(LocaleCode code);
/// The locale named by a stored or file text ("en-US"; "en_US" is read too); none if no locale has it.
std::optional<LocaleCode> FromText(std::string_view text);

}  // namespace LocaleCodes
