/*
 * Checks how l10n::Localizer picks a text for a key and when it tells subscribers that the
 * language changed. Lookups run against one small table with deliberate holes, so each step of the
 * fallback is reached. The notification tests hold the returned subscription in a local variable,
 * because its lifetime decides whether the callback still runs. Each test builds its own
 * localizer, so language and subscribers never carry over.
 */
#include "l10n/localizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The empty cells matter: ONLY_EN has no German or French text, ONLY_DE has no English or French
// one. Filling them would leave the fallback cases with nothing to prove.
l10n::TextTable SampleTable() {
  return l10n::TextTable::Parse(
      "key,en,de,fr\n"
      "OK,OK,OK,D'accord\n"
      "QUIT,Quit,Beenden,Quitter\n"
      "ONLY_EN,English only,,\n"
      "ONLY_DE,,Nur Deutsch,\n");
}

struct FallbackCase {
  const char* language;
  const char* key;
  const char* expected;
};

class LocalizerFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(LocalizerFallback, CurrentThenEnglishThenKey) {
  l10n::Localizer localizer(SampleTable());
  localizer.SetLanguage(GetParam().language);
  EXPECT_EQ(localizer.TextFor(GetParam().key), GetParam().expected);
}

// French with ONLY_DE finds its own cell empty, then the English one, and ends at the key; the
// German text is not borrowed although it exists.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizerFallback,
                         testing::Values(FallbackCase{"de", "QUIT", "Beenden"},
                                         FallbackCase{"fr", "QUIT", "Quitter"},
                                         FallbackCase{"en", "QUIT", "Quit"},
                                         FallbackCase{"de", "ONLY_EN", "English only"},
                                         FallbackCase{"fr", "ONLY_EN", "English only"},
                                         FallbackCase{"en", "ONLY_DE", "ONLY_DE"},
                                         FallbackCase{"fr", "ONLY_DE", "ONLY_DE"},
                                         FallbackCase{"de", "ONLY_DE", "Nur Deutsch"},
                                         FallbackCase{"de", "NO_SUCH_KEY", "NO_SUCH_KEY"}));

TEST(Localizer, WithoutTextsEveryKeyReadsAsItself) {
  l10n::Localizer localizer;
  EXPECT_EQ(localizer.CurrentLanguage(), "en");
  EXPECT_EQ(localizer.TextFor("QUIT"), "QUIT");
}

// The second table has no "en" column, so its first language column, "fr", is the start.
TEST(Localizer, StartsInEnglishOrTheFirstLanguage) {
  EXPECT_EQ(l10n::Localizer(SampleTable()).CurrentLanguage(), "en");
  EXPECT_EQ(l10n::Localizer(l10n::TextTable::Parse("key,fr,de\nA,a,b\n")).CurrentLanguage(), "fr");
}

TEST(Localizer, SetLanguageNotifiesOnceWithTheNewCode) {
  l10n::Localizer localizer(SampleTable());
  std::vector<std::string> seen;
  auto subscription = localizer.OnLanguageChanged([&](const std::string& code) {
    seen.push_back(code);
    // Runs inside the callback, so it fails if the language were switched only after the
    // subscribers are called.
    EXPECT_EQ(localizer.CurrentLanguage(), code) << "subscribers see the new language";
  });
  localizer.SetLanguage("de");
  EXPECT_EQ(seen, (std::vector<std::string>{"de"}));
  localizer.SetLanguage("de");
  EXPECT_EQ(seen.size(), 1u) << "the same language again is no change";
  localizer.SetLanguage("fr");
  EXPECT_EQ(seen, (std::vector<std::string>{"de", "fr"}));
}

TEST(Localizer, UnknownLanguageIsRejectedAndChangesNothing) {
  l10n::Localizer localizer(SampleTable());
  localizer.SetLanguage("de");
  int notifications = 0;
  auto subscription = localizer.OnLanguageChanged([&](const std::string&) { ++notifications; });
  // Codes must match exactly: "DE" and "en " differ from known ones only by case or a trailing
  // space and are still refused.
  for (const char* code : {"xx", "", "DE", "en "}) {
    try {
      localizer.SetLanguage(code);
      // Unlike FAIL, this does not leave the test, so the remaining codes are tried as well.
      ADD_FAILURE() << "accepted \"" << code << "\"";
    } catch (const l10n::UnknownLanguage& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + code + "\""), std::string::npos);
    }
  }
  EXPECT_EQ(localizer.CurrentLanguage(), "de");
  EXPECT_EQ(notifications, 0);
}

TEST(Localizer, ADroppedSubscriptionIsNotCalled) {
  l10n::Localizer localizer(SampleTable());
  int first = 0, second = 0;
  auto keep = localizer.OnLanguageChanged([&](const std::string&) { ++first; });
  {
    // Lives until the inner block ends, so it hears "de" but not "fr"; the outer subscription
    // hears both.
    auto dropped = localizer.OnLanguageChanged([&](const std::string&) { ++second; });
    localizer.SetLanguage("de");
  }
  localizer.SetLanguage("fr");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

TEST(Localizer, ASubscriberMayUnsubscribeAnotherDuringTheNotification) {
  l10n::Localizer localizer(SampleTable());
  // Declared before the first subscription because that callback captures it by reference; it
  // starts empty and is filled two steps later.
  engine::Subscription second;
  int second_calls = 0;
  auto first = localizer.OnLanguageChanged([&](const std::string&) { second.Reset(); });
  second = localizer.OnLanguageChanged([&](const std::string&) { ++second_calls; });
  localizer.SetLanguage("de");
  localizer.SetLanguage("fr");
  // Zero even for "de", when both were subscribed as the notification began: the earlier
  // subscriber runs first, and the removal takes effect within the same round.
  EXPECT_EQ(second_calls, 0);
}

TEST(Localizer, ReloadKeepsTheLanguageWhenTheNewTableHasIt) {
  l10n::Localizer localizer(SampleTable());
  localizer.SetLanguage("de");
  std::vector<std::string> seen;
  auto subscription =
      localizer.OnLanguageChanged([&](const std::string& code) { seen.push_back(code); });

  // "de" survives this reload, so the text changes without a notification; a subscriber cannot
  // count on hearing about every reload.
  localizer.Reload(l10n::TextTable::Parse("key,en,de\nQUIT,Leave,Verlassen\n"));
  EXPECT_EQ(localizer.TextFor("QUIT"), "Verlassen");
  EXPECT_TRUE(seen.empty());

  // Here "de" is gone, so the localizer falls back to "en" and reports it like any other change.
  localizer.Reload(l10n::TextTable::Parse("key,en\nQUIT,Leave\n"));
  EXPECT_EQ(localizer.CurrentLanguage(), "en");
  EXPECT_EQ(seen, (std::vector<std::string>{"en"}));
}

}  // namespace
