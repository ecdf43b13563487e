/*
 * Reads a flat set of named text values from a file or a plain HTTP server and serves them with
 * typed conversions. FetchAsync starts a worker that runs Read and ParseValues and leaves the
 * result in `fetched`; readers see no change until Activate copies it to `active`. Lookups go
 * through Impl::Value, which falls back to `defaults`. The mutex in Impl guards the shared values
 * and status, while the thread handle is managed by Wait, which FetchAsync, Reset and the
 * destructor call first.
 */
#include "engine/storage/RemoteConfigService.h"

#include <netdb.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/storage/HttpUrl.h"

namespace engine {
namespace {

using Values = std::map<std::string, std::string>;

struct Fetched {
  bool ok = false;
  std::string body;
  std::string error;
};

// An empty file still counts as read; its empty body is turned down later by ParseValues.
Fetched ReadFileSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, {}, path + ": cannot be read"};
  std::ostringstream s;
  s << in.rdbuf();
  return {true, s.str(), {}};
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The bound asks for two characters after the '%', so an escape cut off at the end, such as
    // "%4", is copied as it stands, while "a%40b" becomes "a@b".
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Base64(const std::string& s) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock appends. Five bytes need 4 * 2 + 1 = 9; the call returns 8, and the resize
  // below drops the NUL.
  std::string out(4 * ((s.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

/// A plain HTTP/1.0 GET; the body of a 200 answer. Credentials in the address go in an
/// Authorization header and never into a message.
Fetched ReadHttpSource(const std::string& source) {
  auto parsed = HttpUrl::Parse(source);
  if (!parsed) return {false, {}, RedactedSource(source) + ": not a valid http address"};
  const HttpUrl& u = *parsed;
  const std::string url = u.Shown();
  const std::string& host = u.host;
  const std::string& port = u.port;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0)
    return {false, {}, url + ": " + gai_strerror(rc)};
  int fd = -1;
  // Tries the resolved addresses in order until one connects. A failed attempt sets fd back to -1,
  // which keeps the loop going and marks total failure after it.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    // Five seconds for each blocking call, not for the whole transfer. Set before connect because
    // on Linux the send timeout bounds connecting too.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return {false, {}, url + ": cannot connect"};
  std::string request = "GET " + u.path + " HTTP/1.0\r\nHost: " + u.HostHeader() + "\r\n";
  // The user info is still percent-escaped as in the address, so it is decoded before encoding;
  // otherwise a password holding "%40" would be sent with those three characters instead of "@".
  if (!u.userinfo.empty()) request += "Authorization: Basic " + Base64(PercentDecoded(u.userinfo)) + "\r\n";
  request += "Connection: close\r\n\r\n";
  // MSG_NOSIGNAL turns a connection closed by the peer into an error return; without it SIGPIPE
  // could end the process. A partial send counts as failure.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return {false, {}, url + ": cannot send the request"};
  }
  std::string answer;
  char buf[4096];
  // The server marks the end of the body by closing, so reading goes on until recv returns 0. An
  // error or timeout ends the loop the same way, and a JSON object cut short then fails to parse.
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) {
    answer.append(buf, static_cast<size_t>(n));
    // Caps memory at 1 MiB, headers included, plus at most one buffer.
    if (answer.size() > (1u << 20)) break;
  }
  close(fd);
  auto headerEnd = answer.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return {false, {}, url + ": no answer"};
  // From "HTTP/1.1 200 OK" the first word goes to version and 200 to code. A malformed line leaves
  // code at 0, and redirects are not followed: they fail like other non-200 answers.
  std::istringstream status(answer.substr(0, answer.find("\r\n")));
  std::string version;
  int code = 0;
  status >> version >> code;
  if (code != 200) return {false, {}, url + ": HTTP status " + std::to_string(code)};
  return {true, answer.substr(headerEnd + 4), {}};
}

Fetched Read(const std::string& source) {
  if (source.starts_with("http://")) return ReadHttpSource(source);
  if (source.starts_with("https://"))
    return {false, {}, RedactedSource(source) + ": https is not supported; use http or a file"};
  if (source.starts_with("file://")) return ReadFileSource(source.substr(7));
  return ReadFileSource(source);
}

std::optional<Values> ParseValues(const std::string& body, std::string& error) {
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value; an
  // exception leaving the worker thread would terminate the process.
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the remote values are not a JSON object";
    return std::nullopt;
  }
  Values values;
  // Strings are stored without the quotes dump() would add; numbers, arrays and nested objects
  // keep their JSON text, so 3 becomes "3". A null is left out, which lets the default for that
  // key show through.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string())
      values[it.key()] = v.get<std::string>();
    else if (v.is_boolean())
      values[it.key()] = v.get<bool>() ? "true" : "false";
    else if (!v.is_null())
      values[it.key()] = v.dump();
  }
  return values;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// `lock` guards the members except `worker`, which is joined without it because the worker itself
// takes the lock to publish. FetchAsync, Wait and Reset must therefore not run at the same time on
// different threads.
struct RemoteConfigService::Impl {
  mutable std::mutex lock;
  std::string source;
  Values defaults;
  Values fetched;
  bool hasFetched = false;
  Values active;
  FetchStatus status = FetchStatus::None;
  std::string failure;
  std::optional<std::chrono::steady_clock::time_point> fetchedAt;
  std::thread worker;

  // An activated value wins over a default. The text is copied out while the lock is held, so the
  // caller's copy survives a later Activate or Reset.
  std::optional<std::string> Value(const std::string& key) const {
    std::lock_guard<std::mutex> g(lock);
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return std::nullopt;
  }
};

RemoteConfigService& RemoteConfigService::Instance() {
  static RemoteConfigService service;
  return service;
}

RemoteConfigService::RemoteConfigService() : impl_(std::make_unique<Impl>()) {}
// The worker uses `this`, and destroying a joinable std::thread terminates the process, so it is
// joined first.
RemoteConfigService::~RemoteConfigService() { Wait(); }

void RemoteConfigService::SetSource(std::string source) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->source = std::move(source);
  // Without this, values read from the previous source would still count as fresh for the new one.
  impl_->fetchedAt.reset();
}

std::string RemoteConfigService::source() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->source;
}

bool RemoteConfigService::reachable() const { return !source().empty(); }

// An http address is reported available without contacting the host; a file is actually opened.
std::string RemoteConfigService::CheckDependencies() const {
  std::string s = source();
  if (s.empty()) return "no remote-configuration source is configured";
  if (s.starts_with("http://")) return "available";
  if (s.starts_with("https://")) return "https is not supported";
  std::string path = s.starts_with("file://") ? s.substr(7) : s;
  std::ifstream probe(path);
  return probe ? "available" : path + " does not exist";
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->defaults = std::move(defaults);
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) {
  // Assigning over a joinable std::thread would terminate the process, so the previous fetch is
  // joined, its callback included. For the same reason `done` must not call FetchAsync, Wait or
  // Reset: the worker would be joining itself.
  Wait();
  std::string source;
  bool fresh = false;
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    source = impl_->source;
    // Values read 30 seconds ago are fresh for an expiration of 60; an expiration of 0 forces a
    // new read.
    fresh = impl_->fetchedAt && std::chrono::steady_clock::now() - *impl_->fetchedAt < cacheExpiration;
    impl_->status = FetchStatus::Pending;
  }
  impl_->worker = std::thread([this, source, fresh, done = std::move(done)] {
    Fetched got;
    std::optional<Values> values;
    std::string error;
    if (!fresh) {
      got = source.empty() ? Fetched{false, {}, "no remote-configuration source is configured"} : Read(source);
      if (got.ok) values = ParseValues(got.body, error);
    }
    {
      // This scope ends before `done` runs, so the callback can call Activate or the getters,
      // which take the same non-recursive mutex. A failure leaves the earlier `fetched` and
      // `fetchedAt` untouched.
      std::lock_guard<std::mutex> g(impl_->lock);
      if (fresh) {
        impl_->status = FetchStatus::Success;
      } else if (values) {
        impl_->fetched = std::move(*values);
        impl_->hasFetched = true;
        impl_->fetchedAt = std::chrono::steady_clock::now();
        impl_->status = FetchStatus::Success;
      } else {
        impl_->status = FetchStatus::Failure;
        impl_->failure = got.ok ? error : got.error;
      }
    }
    if (done) done();
  });
}

RemoteConfigService::FetchStatus RemoteConfigService::lastFetchStatus() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->status;
}

std::string RemoteConfigService::lastFailureReason() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  return impl_->failure;
}

bool RemoteConfigService::Activate() {
  std::lock_guard<std::mutex> g(impl_->lock);
  if (!impl_->hasFetched) return false;
  // Copied, not moved, so a repeated call succeeds again with the same values.
  impl_->active = impl_->fetched;
  return true;
}

std::vector<std::string> RemoteConfigService::Keys() const {
  std::lock_guard<std::mutex> g(impl_->lock);
  std::vector<std::string> keys;
  // Activated keys come first, then defaults not overridden, so no key appears twice but the whole
  // is not sorted: active {b} with defaults {a, b} gives b, a.
  for (const auto& [k, v] : impl_->active) keys.push_back(k);
  for (const auto& [k, v] : impl_->defaults)
    if (!impl_->active.contains(k)) keys.push_back(k);
  return keys;
}

std::optional<std::string> RemoteConfigService::GetString(const std::string& key) const { return impl_->Value(key); }

int64_t RemoteConfigService::GetLong(const std::string& key) const {
  auto v = impl_->Value(key);
  return v ? ToLong(*v) : 0;
}

bool RemoteConfigService::GetBoolean(const std::string& key) const {
  auto v = impl_->Value(key);
  return v && ToBoolean(*v);
}

double RemoteConfigService::GetDouble(const std::string& key) const {
  auto v = impl_->Value(key);
  return v ? ToDouble(*v) : 0.0;
}

void RemoteConfigService::Wait() {
  if (impl_->worker.joinable()) impl_->worker.join();
}

void RemoteConfigService::Reset() {
  // Must come before the lock is taken: the worker needs it to publish, and joining while holding
  // it would deadlock.
  Wait();
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->source.clear();
  impl_->defaults.clear();
  impl_->fetched.clear();
  impl_->active.clear();
  impl_->hasFetched = false;
  impl_->status = FetchStatus::None;
  impl_->failure.clear();
  impl_->fetchedAt.reset();
}

int64_t RemoteConfigService::ToLong(const std::string& text) {
  int64_t value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return value;
  double d = ToDouble(text);
  if (!std::isfinite(d)) return 0;
  // Casting a double outside the int64_t range is undefined, so values from just inside the limits
  // are clamped: "9.21e18" gives INT64_MAX.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

bool RemoteConfigService::ToBoolean(const std::string& text) {
  const std::string t = Lower(text);
  // Any other text is false, including "2" and " true" with its leading space.
  return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

double RemoteConfigService::ToDouble(const std::string& text) {
  double value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so "1.5x" gives 0, as do a leading space or plus sign.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0.0;
}

}  // namespace engine
