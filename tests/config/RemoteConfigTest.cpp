#include "game/config/RemoteConfig.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/storage/RemoteConfigService.h"
#include "game/config/FirebaseController.h"
#include "game/config/RemoteConfigKey.h"
#include "game/persistence/Settings.h"
#include "tests/storage/TempDir.h"
#include "tests/support/SceneFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RemoteConfigService;

namespace {

/// Answers one HTTP request on the loopback address, once `release` is fulfilled.
class HeldServer {
 public:
  HeldServer(std::string status, std::string body) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 1);
    request_ = requested_.get_future().share();
    thread_ = std::thread([this, status, body, released = release_.get_future()]() mutable {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) {
        requested_.set_value("");
        return;
      }
      char buf[2048];
      auto n = recv(client, buf, sizeof buf, 0);
      requested_.set_value(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0));
      released.wait_for(std::chrono::seconds(10));
      std::string answer = "HTTP/1.0 " + status + "\r\nContent-Type: application/json\r\n\r\n" + body;
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    });
  }
  ~HeldServer() {
    Release();
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  void Release() {
    if (!released_) release_.set_value();
    released_ = true;
  }
  std::string url(const std::string& userinfo = "") const {
    return "http://" + userinfo + "127.0.0.1:" + std::to_string(port_) + "/remote.json";
  }
  /// The request as received, or empty when none came within a few seconds.
  std::string request() const {
    return request_.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? request_.get() : "";
  }

 private:
  int fd_;
  int port_ = 0;
  std::promise<void> release_;
  bool released_ = false;
  std::promise<std::string> requested_;
  std::shared_future<std::string> request_;
  std::thread thread_;
};

class RemoteConfigTest : public testing_support::SceneTest {
 protected:
  RemoteConfigTest() {
    // No settings of this machine may name a source.
    previousDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir.path());
    Settings::Reload();
    RemoteConfigService::Instance().Reset();
    Korvane::Singleton<RemoteConfig>::Destroy();
  }
  ~RemoteConfigTest() override {
    Korvane::Singleton<RemoteConfig>::Destroy();
    RemoteConfigService::Instance().Reset();
    engine::Paths::SetDataDir(previousDataDir);
    Settings::Reload();
  }
  RemoteConfig& remote() { return *Korvane::Singleton<RemoteConfig>::Instance(); }
  std::string WriteSource(const std::string& json) {
    auto file = dir / "remote.json";
    storage_testing::WriteBytes(file, json);
    return file.string();
  }
  storage_testing::TempDir dir;
  std::filesystem::path previousDataDir;
};

TEST_F(RemoteConfigTest, ReadersGetTheirDefaultsUntilAFetchIsActivated) {
  RemoteConfigService::Instance().SetSource(
      WriteSource(R"({"is_review": true, "show_interstitial_value": 5, "ratio": "0.25", "name": "x"})"));
  EXPECT_FALSE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
  EXPECT_EQ(remote().GetInt32(RemoteConfigKey::ShowInterstitialValue, 3), 3);
  remote().Init();
  remote().WaitForFetch();
  EXPECT_TRUE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
  EXPECT_EQ(remote().GetInt32(RemoteConfigKey::ShowInterstitialValue, 3), 5);
  EXPECT_EQ(remote().GetLong(RemoteConfigKey::ShowInterstitialValue, 3), 5);
  EXPECT_DOUBLE_EQ(remote().GetDouble("ratio", 1.0), 0.25);
  EXPECT_EQ(remote().GetString("name", "d"), "x");
  EXPECT_EQ(remote().GetString("absent", "d"), "d");
  EXPECT_EQ(remote().allKeys().size(), 4u);
}

TEST_F(RemoteConfigTest, AFetchStillUnderWayLeavesEveryReaderOnItsDefault) {
  HeldServer server("200 OK", R"({"is_review": "true", "show_interstitial_value": "0"})");
  RemoteConfigService::Instance().SetSource(server.url());
  remote().Init();
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
    EXPECT_EQ(remote().GetInt32(RemoteConfigKey::ShowInterstitialValue, 3), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server.Release();
  remote().WaitForFetch();
  EXPECT_TRUE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
  EXPECT_EQ(remote().GetInt32(RemoteConfigKey::ShowInterstitialValue, 3), 0);
}

TEST_F(RemoteConfigTest, AFailedFetchIsOneLineOnTheMainThreadAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<std::string()> source;
  };
  HeldServer missing("404 Not Found", "");
  missing.Release();
  const Case cases[] = {
      {"missing file", [&] { return (dir / "nowhere.json").string(); }},
      {"not an object", [&] { return WriteSource("[1, 2]"); }},
      {"http error", [&] { return missing.url(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Korvane::Singleton<RemoteConfig>::Destroy();
    RemoteConfigService::Instance().Reset();
    RemoteConfigService::Instance().SetSource(c.source());
    LogCapture log;
    remote().Init();
    RemoteConfigService::Instance().Wait();
    EXPECT_EQ(log.lines().size(), 0u);  // nothing is written from the worker
    EXPECT_FALSE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(remote().allKeys().empty());
  }
}

TEST_F(RemoteConfigTest, CredentialsInTheAddressAreSentAsAuthorizationAndNeverShown) {
  {
    HeldServer server("200 OK", R"({"is_review": "true"})");
    server.Release();
    RemoteConfigService::Instance().SetSource(server.url("reader:s3cret@"));
    remote().Init();
    remote().WaitForFetch();
    EXPECT_TRUE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
    const std::string request = server.request();
    EXPECT_NE(request.find("GET /remote.json HTTP/1.0\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Authorization: Basic cmVhZGVyOnMzY3JldA==\r\n"), std::string::npos) << request;
    EXPECT_EQ(request.find("s3cret"), std::string::npos) << request;
  }
  Korvane::Singleton<RemoteConfig>::Destroy();
  RemoteConfigService::Instance().Reset();
  HeldServer missing("404 Not Found", "");
  missing.Release();
  RemoteConfigService::Instance().SetSource(missing.url("reader:s3cret@"));
  LogCapture log;
  remote().Init();
  remote().WaitForFetch();
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  const std::string line = log.lines().front().text;
  EXPECT_NE(line.find(missing.url()), std::string::npos) << line;
  EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(RemoteConfigTest, TheServiceConvertsTextsLikeEveryReaderExpects) {
  EXPECT_TRUE(RemoteConfigService::ToBoolean("TRUE"));
  EXPECT_TRUE(RemoteConfigService::ToBoolean("1"));
  EXPECT_FALSE(RemoteConfigService::ToBoolean("0"));
  EXPECT_FALSE(RemoteConfigService::ToBoolean("nope"));
  EXPECT_EQ(RemoteConfigService::ToLong("42"), 42);
  EXPECT_EQ(RemoteConfigService::ToLong("4.9"), 4);
  EXPECT_EQ(RemoteConfigService::ToLong("x"), 0);
  EXPECT_DOUBLE_EQ(RemoteConfigService::ToDouble("2.5"), 2.5);
}

TEST_F(RemoteConfigTest, TheControllerStartsTheFetchATenthOfASecondAfterTheSceneStarts) {
  RemoteConfigService::Instance().SetSource(WriteSource(R"({"show_interstitial_value": 5})"));
  auto* go = engine::GameObject::Create("Firebase");
  go->AddComponent<FirebaseController>();
  Frames(3);  // 0.05 s
  EXPECT_EQ(RemoteConfigService::Instance().lastFetchStatus(), RemoteConfigService::FetchStatus::None);
  Frames(6);
  RemoteConfigService::Instance().Wait();
  EXPECT_EQ(remote().GetInt32(RemoteConfigKey::ShowInterstitialValue, 3), 5);
}

TEST_F(RemoteConfigTest, WithoutASourceOrWithAnUnusableOneNothingIsFetched) {
  {
    auto* go = engine::GameObject::Create("Firebase");
    go->AddComponent<FirebaseController>();
    Frames(30);
    EXPECT_EQ(RemoteConfigService::Instance().lastFetchStatus(), RemoteConfigService::FetchStatus::None);
    engine::Object::DestroyImmediate(go);
  }
  RemoteConfigService::Instance().SetSource((dir / "nowhere.json").string());
  LogCapture log;
  auto* go = engine::GameObject::Create("Firebase2");
  go->AddComponent<FirebaseController>();
  Frames(30);
  EXPECT_EQ(RemoteConfigService::Instance().lastFetchStatus(), RemoteConfigService::FetchStatus::None);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(remote().GetBoolean(RemoteConfigKey::IsReview, false));
}

}  // namespace
