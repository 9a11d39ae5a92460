/*
 * Translates between HTTP/1.x bytes and the server's own values. ParseRequestHead cuts the head
 * into lines, giving the first to ParseRequestLine and the others to ParseHeader, which fill one
 * RequestHead and shared flags; keep-alive is settled after the last line. What cannot be accepted
 * is thrown as HttpParseError with the status to answer. SplitTarget decodes the target, and
 * AppendResponse writes the answer.
 */
#include "backend/server/http_wire.h"

#include <charconv>

namespace backend::server {

namespace {

constexpr std::string_view kEndOfHead = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void Malformed(const std::string& what) {
  throw HttpParseError(400, "the HTTP request was not understood: " + what);
}

// Changes ASCII letters only, whatever the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Whether the comma-separated header value holds `token`, in any case.
bool HasToken(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    const auto comma = value.find(',');
    // Without a comma, substr up to npos takes the whole remainder as the last item.
    auto item = value.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (SameText(item, token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

// The characters of a method name (RFC 9110 "token").
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Splits at the first and last space, so any extra space ends up in the target and is refused
// there: "GET /a b HTTP/1.1" has the target "/a b".
void ParseRequestLine(std::string_view line, RequestHead& head, bool& http_10) {
  const auto first_space = line.find(' ');
  const auto last_space = line.rfind(' ');
  if (first_space == std::string_view::npos || first_space == last_space) {
    Malformed("the request line must be: METHOD /path HTTP/1.1");
  }
  const auto method = line.substr(0, first_space);
  const auto target = line.substr(first_space + 1, last_space - first_space - 1);
  const auto version = line.substr(last_space + 1);
  if (method.empty()) Malformed("no method");
  for (char c : method) {
    if (!IsTokenChar(c)) Malformed("the method is not a name");
  }
  if (target.empty() || target.front() != '/') Malformed("the target must start with /");
  for (char c : target) {
    // The cast keeps bytes from 0x80 up from counting as negative, and so as below the space,
    // where char is signed.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) Malformed("the target holds spaces");
  }
  if (version == "HTTP/1.0") {
    http_10 = true;
  } else if (version != "HTTP/1.1") {
    throw HttpParseError(505, "only HTTP/1.1 and HTTP/1.0 are spoken here");
  }
  head.method = method;
  head.target = target;
}

std::size_t ParseContentLength(std::string_view value) {
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  // from_chars accepts no sign for an unsigned type and reports overflow as an error; the end
  // check refuses trailing text such as "12abc".
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
    Malformed("Content-Length must be a whole number");
  }
  return length;
}

// Handles one header line, which must not be empty because front() is read at once. The three
// flags carry over from line to line, and a header not named here is ignored.
void ParseHeader(std::string_view line, RequestHead& head, bool& has_length, bool& http_10_alive,
                 bool& close) {
  if (line.front() == ' ' || line.front() == '\t') Malformed("folded header lines");
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) Malformed("a header line without a name");
  const auto name = line.substr(0, colon);
  if (name.back() == ' ' || name.back() == '\t') Malformed("a space before a header's colon");
  auto value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (SameText(name, "Content-Length")) {
    const auto length = ParseContentLength(value);
    // A repeated header with the same number is harmless, but two numbers would leave the end of
    // the body, and the start of the next request, in doubt.
    if (has_length && length != head.content_length) Malformed("two different Content-Lengths");
    head.content_length = length;
    has_length = true;
  } else if (SameText(name, "Transfer-Encoding")) {
    throw HttpParseError(411, "chunked bodies are not accepted; send the body with Content-Length");
  } else if (SameText(name, "Authorization")) {
    head.authorization = value;
  } else if (SameText(name, "Connection")) {
    // Joined with the earlier value, so a second Connection header cannot undo a close.
    close = close || HasToken(value, "close");
    http_10_alive = http_10_alive || HasToken(value, "keep-alive");
  } else if (SameText(name, "Expect")) {
    if (!SameText(value, "100-continue")) {
      throw HttpParseError(417, "the only expectation met here is 100-continue");
    }
    head.expect_continue = true;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A status without a case still gets a well-formed status line, with "Unknown" as its phrase.
std::string_view Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 417:
      return "Expectation Failed";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Unknown";
  }
}

void AppendNumber(std::string& out, std::size_t number) {
  // The largest 64-bit number has 20 digits, so the buffer suffices; to_chars writes no
  // terminating zero, hence the append by range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

}  // namespace

// Returns nothing while the head is incomplete, so the caller can read more and call again with
// the longer text. The limit counts the closing blank line.
std::optional<RequestHead> ParseRequestHead(std::string_view bytes, std::size_t max_head_bytes) {
  const auto end = bytes.find(kEndOfHead);
  if (end == std::string_view::npos || end + kEndOfHead.size() > max_head_bytes) {
    // An unfinished head below the limit may still fit; at the limit it no longer can. A finished
    // head that is too long always gets here too, as the bytes contain it.
    if (bytes.size() >= max_head_bytes) {
      throw HttpParseError(431, "the request line and headers are larger than the service accepts");
    }
    return std::nullopt;
  }
  RequestHead head;
  head.head_bytes = end + kEndOfHead.size();
  // Keeps the last line's own CRLF but not the blank line's, so the find below succeeds for every
  // line.
  auto rest = bytes.substr(0, end + kLineEnd.size());
  bool http_10 = false, has_length = false, http_10_alive = false, close = false;
  for (bool first = true; !rest.empty(); first = false) {
    const auto line_end = rest.find(kLineEnd);
    const auto line = rest.substr(0, line_end);
    rest.remove_prefix(line_end + kLineEnd.size());
    if (line.find('\0') != std::string_view::npos) Malformed("a NUL byte in the head");
    if (first) {
      ParseRequestLine(line, head, http_10);
    } else if (line.empty()) {
      Malformed("an empty header line");
    } else {
      ParseHeader(line, head, has_length, http_10_alive, close);
    }
  }
  // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless asked to stay, and close wins
  // when both are given.
  head.keep_alive = !close && (!http_10 || http_10_alive);
  return head;
}

// Decodes in a single pass, so "%2541" becomes "%41" and no further. A '%' without two hex digits
// after it is kept as it stands.
std::string DecodeUrl(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits before decoding, so an encoded separator stays part of its value: "/x?a=1%262&b" gives a
// = "1&2" and b = "". A '+' means a space in the query but stays a plus in the path, and repeated
// names are all kept.
void SplitTarget(std::string_view target, std::string& path,
                 std::multimap<std::string, std::string>& params) {
  const auto question = target.find('?');
  path = DecodeUrl(target.substr(0, question), false);
  if (question == std::string_view::npos) return;
  auto query = target.substr(question + 1);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const auto pair = query.substr(0, amp);
    if (!pair.empty()) {
      const auto equals = pair.find('=');
      const auto value =
          equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
      params.emplace(DecodeUrl(pair.substr(0, equals), true), DecodeUrl(value, true));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
}

// Adds to what out already holds, which lets the answers to pipelined requests go out together.
// The body must stay last: for HEAD, HttpServer::AnswerNext cuts it off the end by its size,
// leaving Content-Length as for GET.
void AppendResponse(std::string& out, int status, std::string_view body, bool keep_alive,
                    int retry_after_seconds) {
  out += "HTTP/1.1 ";
  AppendNumber(out, static_cast<std::size_t>(status));
  out += ' ';
  out += Reason(status);
  out += "\r\nContent-Type: application/json\r\nContent-Length: ";
  AppendNumber(out, body.size());
  out += keep_alive ? "\r\nConnection: keep-alive\r\n" : "\r\nConnection: close\r\n";
  // Zero or less leaves the header out.
  if (retry_after_seconds > 0) {
    out += "Retry-After: ";
    AppendNumber(out, static_cast<std::size_t>(retry_after_seconds));
    out += "\r\n";
  }
  out += "\r\n";
  out += body;
}

}  // namespace backend::server
