/*
 * Checks the text and number formatting helpers of ExtensionUtils and its address check. The tests
 * are mostly tables of input and expected output, walked by one loop that prints the input on a
 * mismatch, so a new case needs just a new row. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/extension_utils.h"

namespace {

using bluff::ExtensionUtils;

TEST(ExtensionUtilsOrdinal, SuffixFollowsLastDigitsExceptTheTeens) {
  // 11, 12 and 13 take "th" despite their last digit, and so do 111 and 112, so the last two
  // digits decide first. 101 ends in 01 and is back to "st".
  const std::pair<int, const char*> cases[] = {
      {1, "1st"},     {2, "2nd"},   {3, "3rd"},     {4, "4th"},      {11, "11th"},
      {12, "12th"},   {13, "13th"}, {21, "21st"},   {22, "22nd"},    {111, "111th"},
      {112, "112th"}, {0, "0th"},   {101, "101st"}, {1003, "1003rd"}};
  for (const auto& [number, expected] : cases)
    EXPECT_EQ(ExtensionUtils::Ordinal(number), expected) << number;
}

TEST(ExtensionUtilsTruncate, KeepsTheFirstCharacters) {
  struct Case {
    std::string text;
    int max;
    std::string expected;
  };
  // "Zoë" is three characters but four bytes in UTF-8, so a cut by bytes would split the ë.
  const Case cases[] = {
      {"Alexandria", 6, "Alexan"},  // a 10-character name to 6
      {"Anna", 6, "Anna"},          // shorter: unchanged
      {"Sixsix", 6, "Sixsix"},      // exactly as long: unchanged
      {"", 3, ""},
      {"Zoë Müller", 3, "Zoë"},  // counts characters, never cuts one in half
      {"abc", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtensionUtils::Truncate(c.text, c.max), c.expected) << c.text;
}

TEST(ExtensionUtilsTruncateDecimal, CutsTowardsZero) {
  struct Case {
    float value;
    int places;
    float expected;
  };
  // -1.875 to one place scales to -18.75 and drops to -18, giving -1.8, where rounding down would
  // give -1.9. 0.29f is stored slightly below 0.29, so cutting its exact product with 100 would
  // give 28; the row demands 0.29.
  const Case cases[] = {
      {0.5625f, 2, 0.56f}, {0.999f, 2, 0.99f}, {0.29f, 2, 0.29f}, {-1.875f, 1, -1.8f},
      {12.5f, 0, 12.f},    {3.f, 2, 3.f},      {0.001f, 2, 0.f},  {1234.5678f, 3, 1234.567f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ExtensionUtils::TruncateDecimal(c.value, c.places), c.expected)
        << c.value << " to " << c.places;
}

TEST(ExtensionUtilsCamelCase, SpacesBeforeCapitalsThatDoNotFollowASpace) {
  // The first capital gets no space before it, and in "ABC" each later capital gets one.
  const std::pair<const char*, const char*> cases[] = {
      {"PlayWithBots", "Play With Bots"},  // three capitalised parts gain two spaces
      {"Play With Bots", "Play With Bots"},
      {"Hello", "Hello"},
      {"", ""},
      {"aB", "a B"},
      {"ABC", "A B C"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ExtensionUtils::AddSpacesForCamelCase(text), expected) << text;
}

TEST(ExtensionUtilsStrings, RemoveWhitespaceAndArrayToString) {
  EXPECT_EQ(ExtensionUtils::RemoveWhitespace(" a b\tc\nd\r "), "abcd");
  // Each item is followed by a space, the last one included, so the result ends in a space.
  EXPECT_EQ(ExtensionUtils::ConvertStringArrayToString({"5", "17", "30"}), "5 17 30 ");
  EXPECT_EQ(ExtensionUtils::ConvertStringArrayToString({}), "");
}

TEST(ExtensionUtilsIsValidURL, AcceptsOnlyWellFormedAbsoluteAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/privacy", true},
      {"http://127.0.0.1:8088/api?x=1", true},
      {"http://[::1]:5055/", true},
      {"mailto:support@example.org", true},
      {"file:///home/user/readme.txt", true},
      {"", false},
      {"example.org", false},
      {"/relative/path", false},
      {"https://", false},
      {"https://exa mple.org", false},
      {"1http://example.org", false},
      {"http://example.org:80a/", false},
      {"https:", false},
  };
  for (const auto& [text, valid] : cases)
    EXPECT_EQ(ExtensionUtils::IsValidURL(text), valid) << text;
}

}  // namespace
