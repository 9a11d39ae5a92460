#pragma once
// Field checks for requests: lengths, control characters, ranges. Each returns the problem in
// words ("display_name: 41 characters, at most 40"), or nothing when the request is sound. The
// server answers a problem with 400 invalid_request; the client may check before it sends.
//
// Text is any valid UTF-8 (the JSON parser already refuses anything else). One-line fields
// (identifiers, names, keys, addresses) refuse control characters; values and bodies refuse only
// NUL, which neither a C string nor a PostgreSQL text value can hold.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "backend/api/social_types.h"
#include "backend/api/types.h"

namespace backend::api {

using Problem = std::optional<std::string>;

// Unicode characters in valid UTF-8 text.
std::size_t CountChars(std::string_view text);

// A one-line field of min_chars to max_chars characters.
Problem CheckLine(std::string_view field, std::string_view text, std::size_t min_chars,
                  std::size_t max_chars);
// Free text of at most max_bytes bytes, without NUL.
Problem CheckText(std::string_view field, std::string_view text, std::size_t max_bytes);

// Does `text` look like a ticket (32 lowercase hexadecimal digits)?
bool IsTicketShaped(std::string_view text);

Problem Check(const GuestLoginRequest& request);
Problem Check(const SetDisplayNameRequest& request);
Problem Check(const SetAvatarUrlRequest& request);
Problem Check(const UpdatePlayerDataRequest& request);
Problem Check(const CurrencyChangeRequest& request);
Problem Check(const EventRequest& request);
Problem Check(const SubmitStatisticsRequest& request);
Problem Check(const AddFriendRequest& request);
Problem CheckDataKey(std::string_view key);
Problem CheckTitleDataKey(std::string_view key);
Problem CheckNews(std::string_view title, std::string_view body);

}  // namespace backend::api
