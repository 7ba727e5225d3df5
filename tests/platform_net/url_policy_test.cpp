// Which addresses may be requested, and how the server setting becomes a base address.
#include <gtest/gtest.h>

#include "platform/net/url_policy.h"

using platform::net::baseUrlOf;
using platform::net::isAllowedUrl;

namespace {

// One address and whether it may be requested.
struct UrlCase {
  const char* url;
  bool allowed;
};

class UrlPolicy : public ::testing::TestWithParam<UrlCase> {};

// A refusal must also say why. The reason is printed with a failed case, so an address refused on
// the wrong ground can be told apart.
TEST_P(UrlPolicy, OnlyHttpsOrLoopbackHttpGoesOut) {
  std::string reason;
  EXPECT_EQ(isAllowedUrl(GetParam().url, &reason), GetParam().allowed) << GetParam().url << ": " << reason;
  if (!GetParam().allowed) {
    EXPECT_FALSE(reason.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UrlPolicy,
                         ::testing::Values(UrlCase{"https://example.com/install/pipo_install.php?ram=1", true},
                                           UrlCase{"https://example.com:8443/a", true},
                                           UrlCase{"http://example.com/ikou_ver2/save_get.php", false},
                                           UrlCase{"http://127.0.0.1:8080/x", true},
                                           UrlCase{"http://127.1.2.3/x", true},
                                           UrlCase{"http://localhost:9/x", true},
                                           UrlCase{"http://[::1]:9/x", true},
                                           // A host that only starts like the loopback address.
                                           UrlCase{"http://127.0.0.1.example.com/x", false},
                                           UrlCase{"ftp://example.com/x", false},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"", false},
                                           UrlCase{"https:///install/pipo_install.php", false},
                                           UrlCase{"not a url", false}));

// The query can carry a save key, so the reason text has to leave it out even though the address
// is what was refused.
TEST(UrlPolicyReason, NeverRepeatsTheQuery) {
  std::string reason;
  EXPECT_FALSE(isAllowedUrl("http://example.com/p?savekey=SECRET99", &reason));
  EXPECT_EQ(reason.find("SECRET99"), std::string::npos) << reason;
}

struct BaseCase {
  const char* server;
  const char* base;  // "" when refused
};

class ServerBase : public ::testing::TestWithParam<BaseCase> {};

// A refused setting gives an empty base, so one comparison covers both outcomes.
TEST_P(ServerBase, SettingBecomesBaseAddress) { EXPECT_EQ(baseUrlOf(GetParam().server), GetParam().base); }

INSTANTIATE_TEST_SUITE_P(Cases, ServerBase,
                         ::testing::Values(BaseCase{"example.com", "https://example.com/"},
                                           BaseCase{"example.com:8443", "https://example.com:8443/"},
                                           BaseCase{"https://example.com/game", "https://example.com/game/"},
                                           BaseCase{"https://example.com/game/", "https://example.com/game/"},
                                           BaseCase{" example.com ", "https://example.com/"},
                                           BaseCase{"http://127.0.0.1:4000", "http://127.0.0.1:4000/"},
                                           BaseCase{"http://example.com", ""},
                                           BaseCase{"https://example.com/?x=1", ""},
                                           BaseCase{"", ""}));

}  // namespace
