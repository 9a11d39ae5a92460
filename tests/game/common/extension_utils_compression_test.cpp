#include <gtest/gtest.h>

#include <string>

#include "game/common/extension_utils.h"

namespace {

using bluff::DecodeError;
using bluff::ExtensionUtils;

TEST(ExtensionUtilsCompression, MatchesAKnownRawDeflateVector) {
  // "Hello" as a raw DEFLATE stream (no zlib header): f3 48 cd c9 c9 07 00.
  EXPECT_EQ(ExtensionUtils::Decompress("80jNyckHAA=="), "Hello");
  EXPECT_EQ(ExtensionUtils::Compress("Hello"), "80jNyckHAA==");
}

TEST(ExtensionUtilsCompression, RoundTripsTexts) {
  std::string long_text;
  for (int i = 0; i < 5000; ++i)
    long_text += "OnBluffCards$5,17,$False$" + std::to_string(i % 4) + "|";
  const std::string cases[] = {"", "a", "Grüße, 世界 — Bluff ♠♥♦♣", long_text,
                               std::string("nul\0inside", 10)};
  for (const auto& text : cases) {
    const std::string packed = ExtensionUtils::Compress(text);
    EXPECT_EQ(packed.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(ExtensionUtils::Decompress(packed), text);
  }
  EXPECT_LT(ExtensionUtils::Compress(long_text).size(), long_text.size() / 10);
}

TEST(ExtensionUtilsCompression, GarbageIsAClearError) {
  struct Case {
    const char* input;
    const char* reason;
  };
  const Case cases[] = {
      {"not base64!", "Base64"},
      {"abc", "Base64"},                    // length not a multiple of four
      {"ab=c", "Base64"},                   // padding in the middle
      {"/////w==", "DEFLATE"},              // valid Base64, invalid block type
      {"80jNyckH", "DEFLATE"},              // "Hello" cut before its end
      {"80jNyckHAAAA", "DEFLATE"},          // bytes after the end of the stream
      {"eJzzSM3JyQcABYwB9Q==", "DEFLATE"},  // zlib-wrapped, not raw
  };
  for (const auto& c : cases) {
    try {
      (void)ExtensionUtils::Decompress(c.input);
      ADD_FAILURE() << c.input << " decoded";
    } catch (const DecodeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.input << ": " << e.what();
    }
  }
}

}  // namespace
