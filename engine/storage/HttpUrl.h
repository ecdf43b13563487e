#pragma once
// An "http://[user[:password]@]host[:port][/path]" address taken apart, so that the resolver is
// given the host alone and messages never show the credentials.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
  std::string userinfo;  // "user:password" as written, or empty
  std::string host;      // without the brackets of an IPv6 literal
  std::string port = "80";
  std::string path = "/";
  bool bracketed = false;

  /// None when `url` is not an http address or its authority is malformed.
  static std::optional<HttpUrl> Parse(std::string_view url);
  /// The address as it may be shown: scheme, host, port and path, without the userinfo.
  std::string Shown() const;
  /// The value of the Host header.
  std::string HostHeader() const;
};

/// `source` with any userinfo of a URL replaced by "***", for logs and messages.
std::string RedactedSource(std::string_view source);

}  // namespace engine
