#include <gtest/gtest.h>

#include "engine/storage/HttpUrl.h"

namespace {

using engine::HttpUrl;

TEST(HttpUrlTest, TheAuthorityIsTakenApartSoTheResolverSeesTheHostAlone) {
  struct Case {
    const char* url;
    const char* userinfo;
    const char* host;
    const char* port;
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"http://example.org", "", "example.org", "80", "/", "http://example.org/"},
      {"http://example.org:8080/a/b.json", "", "example.org", "8080", "/a/b.json", "http://example.org:8080/a/b.json"},
      {"http://user:pa:ss@example.org:81/x", "user:pa:ss", "example.org", "81", "/x", "http://example.org:81/x"},
      {"http://u:p@ss@10.0.0.1/x?y=1#top", "u:p@ss", "10.0.0.1", "80", "/x?y=1", "http://10.0.0.1/x?y=1"},
      {"http://user@[::1]:9000/r", "user", "::1", "9000", "/r", "http://[::1]:9000/r"},
      {"HTTP://Example.org?q", "", "Example.org", "80", "/?q", "http://Example.org/?q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto u = HttpUrl::Parse(c.url);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->userinfo, c.userinfo);
    EXPECT_EQ(u->host, c.host);
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->path, c.path);
    EXPECT_EQ(u->Shown(), c.shown);
  }
}

TEST(HttpUrlTest, MalformedAddressesAreRefused) {
  for (const char* url : {"https://example.org/", "http://", "http://user:pw@/x", "http://host:0/",
                          "http://host:65536/", "http://host:80x/", "http://[::1/", "http://[::1]x/", "ftp://host/"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(HttpUrl::Parse(url));
  }
}

TEST(HttpUrlTest, ShownSourcesHideTheirCredentials) {
  struct Case {
    const char* source;
    const char* shown;
  };
  const Case cases[] = {
      {"http://user:secret@host/x", "http://***@host/x"},
      {"https://a:b@c@host:8/p@q", "https://***@host:8/p@q"},
      {"http://host/a@b", "http://host/a@b"},
      {"/srv/remote@home.json", "/srv/remote@home.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::RedactedSource(c.source), c.shown) << c.source;
}

}  // namespace
