/*
 * Tests decoded requests against the limits in routes.h and answers with either nothing or one
 * sentence that names the field. The overloads for single requests rest mostly on two helpers:
 * CheckLine counts characters and refuses control characters, CheckText counts bytes and refuses
 * only NUL. Checking stops at the first problem, so a caller hears of one fault at a time. No
 * state is kept between calls.
 */
#include "backend/api/checks.h"

#include <algorithm>

#include "backend/api/routes.h"

namespace backend::api {

namespace {

std::string Name(std::string_view field) {
  return std::string(field) + ": ";
}

}  // namespace

// Counts code points, not bytes or visible glyphs: "é" stored as C3 A9 adds one, because A9 & C0
// is 80, while an "e" followed by a combining accent adds two.
std::size_t CountChars(std::string_view text) {
  std::size_t chars = 0;
  for (const char c : text) {
    // Every byte but a continuation byte (10xxxxxx) starts a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  }
  return chars;
}

Problem CheckLine(std::string_view field, std::string_view text, std::size_t min_chars,
                  std::size_t max_chars) {
  const auto chars = CountChars(text);
  // Empty text gets here only when min_chars is at least 1; a field that may be empty passes 0.
  if (chars < min_chars) {
    return Name(field) + (text.empty() ? std::string("must not be empty")
                                       : "at least " + std::to_string(min_chars) + " characters");
  }
  if (chars > max_chars) {
    return Name(field) + std::to_string(chars) + " characters, at most " +
           std::to_string(max_chars);
  }
  for (const char c : text) {
    // Without the cast, a platform with signed char would see the bytes of "é" as negative, below
    // 0x20, and refuse them as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return Name(field) + "must not hold control characters";
  }
  return std::nullopt;
}

Problem CheckText(std::string_view field, std::string_view text, std::size_t max_bytes) {
  // The size test comes first, so the search for NUL runs over at most max_bytes bytes.
  if (text.size() > max_bytes) {
    return Name(field) + std::to_string(text.size()) + " bytes, at most " +
           std::to_string(max_bytes);
  }
  if (text.find('\0') != std::string_view::npos) return Name(field) + "must not hold NUL";
  return std::nullopt;
}

// Tests the form only: capital A to F are refused, and a pass does not mean that such a ticket was
// ever issued.
bool IsTicketShaped(std::string_view text) {
  if (text.size() != kTicketHexDigits) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Problem Check(const GuestLoginRequest& request) {
  return CheckLine("custom_id", request.custom_id, 1, kMaxCustomIdChars);
}

Problem Check(const SetDisplayNameRequest& request) {
  return CheckLine("display_name", request.display_name, 1, kMaxDisplayNameChars);
}

Problem Check(const SetAvatarUrlRequest& request) {
  // Empty clears the address; it counts bytes, since it is meant to be an address or a number.
  if (request.avatar_url.size() > kMaxAvatarUrlBytes) {
    return "avatar_url: " + std::to_string(request.avatar_url.size()) + " bytes, at most " +
           std::to_string(kMaxAvatarUrlBytes);
  }
  // The maximum cannot trip here, as text has no more characters than bytes; the call is for the
  // control characters.
  return CheckLine("avatar_url", request.avatar_url, 0, kMaxAvatarUrlBytes);
}

Problem CheckDataKey(std::string_view key) {
  return CheckLine("data key", key, 1, kMaxDataKeyChars);
}

Problem CheckTitleDataKey(std::string_view key) {
  return CheckLine("title data key", key, 1, kMaxDataKeyChars);
}

Problem Check(const UpdatePlayerDataRequest& request) {
  if (request.data.empty()) return std::string("data: must hold at least one key");
  if (request.data.size() > kMaxKeysPerUpdate) {
    return "data: " + std::to_string(request.data.size()) + " keys, at most " +
           std::to_string(kMaxKeysPerUpdate) + " in one update";
  }
  for (const auto& [key, value] : request.data) {
    // The key is checked before it goes into the field name below, so that message quotes a key of
    // bounded length without control characters.
    if (auto problem = CheckDataKey(key)) return problem;
    if (auto problem = CheckText("data." + key, value, kMaxDataValueBytes)) return problem;
  }
  return std::nullopt;
}

Problem Check(const CurrencyChangeRequest& request) {
  // The amount carries no sign for direction: 0 and negative numbers are refused, and adding or
  // subtracting is told apart by the path.
  if (request.amount < 1 || request.amount > kMaxCurrencyAmount) {
    return "amount: must be from 1 to " + std::to_string(kMaxCurrencyAmount) + ", got " +
           std::to_string(request.amount);
  }
  return CheckLine("idempotency_key", request.idempotency_key, 1, kMaxIdempotencyKeyChars);
}

Problem Check(const EventRequest& request) {
  if (auto problem = CheckLine("name", request.name, 1, kMaxEventNameChars)) return problem;
  if (!request.body.is_object()) return std::string("body: expected an object");
  // Measures the compact form, not the text as it was sent: {"a": 1} arrives as 8 bytes and counts
  // as 7.
  const auto body = request.body.dump();
  if (body.size() > kMaxEventBodyBytes) {
    return "body: " + std::to_string(body.size()) + " bytes, at most " +
           std::to_string(kMaxEventBodyBytes);
  }
  // dump() writes NUL as \u0000, so the stored text never holds one.
  return std::nullopt;
}

Problem CheckNews(std::string_view title, std::string_view body) {
  if (auto problem = CheckLine("title", title, 1, kMaxNewsTitleChars)) return problem;
  // The body may be empty and may hold line breaks, unlike the title.
  return CheckText("body", body, kMaxNewsBodyBytes);
}

}  // namespace backend::api

namespace backend::api {

Problem Check(const SubmitStatisticsRequest& request) {
  if (request.statistics.empty() || request.statistics.size() > kMaxStatisticsPerSubmit) {
    return "statistics: from 1 to " + std::to_string(kMaxStatisticsPerSubmit) +
           " in one submission, got " + std::to_string(request.statistics.size());
  }
  for (const auto& statistic : request.statistics) {
    // The name passes first because the message about the value quotes it. Repeated names are not
    // looked for here.
    if (auto problem = CheckLine("name", statistic.name, 1, kMaxStatisticNameChars)) return problem;
    if (statistic.value < 0 || statistic.value > kMaxStatisticValue) {
      return "value of " + statistic.name + ": must be from 0 to " +
             std::to_string(kMaxStatisticValue) + ", got " + std::to_string(statistic.value);
    }
  }
  return std::nullopt;
}

Problem Check(const AddFriendRequest& request) {
  const auto& code = request.friend_code;
  // size() counts bytes, which equal characters for any code that passes, since only ASCII is let
  // through. Lower case is refused rather than converted: "AB12" passes, "ab12" does not.
  const bool shaped = code.size() >= kMinFriendCodeChars && code.size() <= kMaxFriendCodeChars &&
                      std::all_of(code.begin(), code.end(), [](char c) {
                        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                      });
  if (shaped) return std::nullopt;
  return "friend_code: " + std::to_string(kMinFriendCodeChars) + " to " +
         std::to_string(kMaxFriendCodeChars) + " capital letters and digits";
}

}  // namespace backend::api
