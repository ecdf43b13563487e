/*
 * Splits an http address into its parts and rebuilds it for the Host header and for display,
 * leaving the userinfo out of both. Parse cuts the authority off at the first '/', '?' or '#',
 * then takes userinfo, host and port from it in that order. RedactedSource works on the raw text
 * without Parse, so it also covers other schemes and addresses Parse rejects.
 */
#include "engine/storage/HttpUrl.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<HttpUrl> HttpUrl::Parse(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() < kScheme.size() || !std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      }))
    return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  HttpUrl u;
  if (end != std::string_view::npos) {
    u.path = std::string(rest.substr(end));
    if (u.path.front() != '/') u.path.insert(0, "/");
    if (auto hash = u.path.find('#'); hash != std::string::npos) u.path.resize(hash);
  }
  // The userinfo ends at the last '@' of the authority; a password may hold '@' unescaped.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    u.userinfo = std::string(authority.substr(0, at));
    authority.remove_prefix(at + 1);
  }
  std::string_view portText;
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    u.host = std::string(authority.substr(1, close - 1));
    u.bracketed = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    // An IPv6 literal without brackets is rejected below: "::1" leaves an empty host, "fe80::1"
    // the port text ":1".
    const size_t colon = authority.find(':');
    u.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (u.host.empty()) return std::nullopt;
  // An empty port, as in "host:", keeps the default 80.
  if (!portText.empty()) {
    // At most five digits, so std::stoi cannot overflow and throw.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return std::nullopt;
    const int port = std::stoi(std::string(portText));
    if (port < 1 || port > 65535) return std::nullopt;
    u.port = std::string(portText);
  }
  return u;
}

std::string HttpUrl::HostHeader() const {
  std::string h = bracketed ? "[" + host + "]" : host;
  if (port != "80") h += ":" + port;
  return h;
}

std::string HttpUrl::Shown() const { return "http://" + HostHeader() + path; }

std::string RedactedSource(std::string_view source) {
  const size_t scheme = source.find("://");
  if (scheme == std::string_view::npos) return std::string(source);
  const size_t start = scheme + 3;
  const size_t end = std::min(source.find_first_of("/?#", start), source.size());
  // Searching only up to the authority's end keeps an '@' in the path or query from counting.
  const size_t at = source.substr(0, end).rfind('@');
  if (at == std::string_view::npos || at < start) return std::string(source);
  return std::string(source.substr(0, start)) + "***" + std::string(source.substr(at));
}

}  // namespace engine
