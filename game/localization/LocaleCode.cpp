/*
 * Converts locale codes to and from text by swapping underscore and hyphen, as in zh_CN and zh-CN.
 * FromText takes either form and returns nullopt for unknown names.
 */
#include "game/localization/LocaleCode.h"

#include <algorithm>

#include "game/core/EnumUtil.h"

namespace LocaleCodes {

std::string FileText(LocaleCode code) {
  std::string text = EnumUtil::GetString(code);
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

std::optional<LocaleCode> FromText(std::string_view text) {
  std::string name(text);
  std::replace(name.begin(), name.end(), '-', '_');
  LocaleCode code{};
  if (!EnumUtil::TryGetEnum<LocaleCode>(name, code)) return std::nullopt;
  return code;
}

}  // namespace LocaleCodes
