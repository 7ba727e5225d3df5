// The parameters of a consent request and their JSON text: what is written when,
// the geography names, and builders that keep handing out their one object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ump/ConsentDebugSettings/ConsentDebugSettingsBuilder.h"
#include "ump/ConsentRequestParameters/ConsentRequestParametersBuilder.h"

using nlohmann::json;

namespace {
// Going through parsed JSON makes the comparisons ignore member order and spacing, while the order
// inside arrays still counts.
json textOf(const ConsentRequestParametersBuilder& builder) { return json::parse(builder.build()->toJSON("").dump()); }
}  // namespace

TEST(ConsentRequestParameters, TheGamesRequestHoldsOnlyTheUnderAgeTag) {
  ConsentRequestParametersBuilder builder;
  // Compared as raw text, unlike the other cases, so this also pins the compact spacing of the
  // dump.
  EXPECT_EQ(builder.build()->toJSON("").dump(), R"({"tagForUnderAgeOfConsent":false})");
  builder.setConsentDebugSettings(nullptr);
  EXPECT_EQ(textOf(builder), json::parse(R"({"tagForUnderAgeOfConsent":false})")) << "no settings, no member";
}

TEST(ConsentRequestParameters, SetMembersAreWrittenEmptyOnesToo) {
  ConsentRequestParametersBuilder builder;
  // An empty app id counts as set: it is written as "" and not dropped.
  builder.setTagForUnderAgeOfConsent(true).setAdMobAppId("");
  // Settings with nothing filled in give an empty object, whereas a null pointer leaves the member
  // out.
  builder.setConsentDebugSettings(ConsentDebugSettingsBuilder().build());
  EXPECT_EQ(textOf(builder),
            json::parse(R"({"tagForUnderAgeOfConsent":true,"adMobAppId":"","consentDebugSettings":{}})"));
}

TEST(ConsentRequestParameters, DebugSettingsCarryTheGeographyAndTheIdsInOrder) {
  ConsentDebugSettingsBuilder debug;
  // B2 is added twice on purpose: the list must keep duplicates and call order, neither sorting
  // nor merging.
  debug.setDebugGeography("eea").addTestDeviceHashedId("B2").addTestDeviceHashedId("A1").addTestDeviceHashedId("B2");
  ConsentRequestParametersBuilder builder;
  builder.setConsentDebugSettings(debug.build());
  EXPECT_EQ(textOf(builder), json::parse(R"({"tagForUnderAgeOfConsent":false,
      "consentDebugSettings":{"debugGeography":1,"testDeviceHashedIds":["B2","A1","B2"]}})"));
}

TEST(ConsentRequestParameters, OnlyTheThreeGeographyNamesAreTaken) {
  struct Case {
    // Applied in turn to one builder, so a case can show what a later name does to an earlier one.
    std::vector<std::string> names;
    // -1 means no geography is set; 0 is a real value and must still be written.
    int geography;
  } cases[] = {
      {{"disabled"}, 0}, {{"eea"}, 1}, {{"not_eea"}, 2}, {{"EEA"}, -1}, {{"europe"}, -1}, {{"eea", "nowhere"}, 1},
  };
  for (const Case& c : cases) {
    ConsentDebugSettingsBuilder builder;
    // With "eea" then "nowhere", the first sets 1 and the unknown second leaves it at 1; "EEA"
    // alone stays at -1 because case matters.
    for (const auto& name : c.names) builder.setDebugGeography(name);
    EXPECT_EQ(builder.build()->debugGeography(), c.geography) << c.names.back();
    EXPECT_EQ(builder.build()->toJSON("").contains("debugGeography"), c.geography != -1) << c.names.back();
  }
}

TEST(ConsentRequestParameters, ABuilderKeepsChangingTheObjectItHandedOut) {
  ConsentRequestParametersBuilder builder;
  auto first = builder.build();
  builder.setTagForUnderAgeOfConsent(true);
  // Equality here is identity: a second build() returns the same object, not a copy.
  EXPECT_EQ(builder.build(), first);
  EXPECT_TRUE(first->tagForUnderAgeOfConsent());
  EXPECT_NE(ConsentRequestParametersBuilder().build(), first);
}
