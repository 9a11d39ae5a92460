/*
 * Checks the text side of HTTP without a socket: bytes go in as strings, and parsed heads, decoded
 * targets or finished answers come out. Head parsing has three outcomes, and the tests cover each:
 * a parsed head, no value while the blank line is still missing, or an HttpParseError carrying the
 * status to answer with. Target splitting and URL decoding are tested together, since the order of
 * the two decides what an escaped separator means. The last test compares complete answers byte
 * for byte.
 */
#include "backend/server/http_wire.h"

#include <gtest/gtest.h>

namespace backend::server {
namespace {

// Kept small so that an oversized head is easy to build, yet larger than any head in the table of
// accepted ones.
constexpr std::size_t kMaxHead = 256;

TEST(HttpWire, HeadsAreReadWithTheHeadersTheServiceUses) {
  // Each row gives the bytes of one head and then the expected fields in the order declared here.
  // HTTP/1.1 stays open unless told to close, and HTTP/1.0 is the reverse. When one Connection
  // header lists both keep-alive and close, close wins.
  const struct {
    const char* name;
    std::string bytes;
    std::string method, target, authorization;
    std::size_t content_length;
    bool keep_alive, expect_continue;
  } cases[] = {
      {"plain GET", "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/healthz", "", 0, true,
       false},
      {"names in any case, values trimmed",
       "POST /v1/login/guest?a=1 HTTP/1.1\r\ncontent-LENGTH:  12 \r\nAUTHORIZATION: Bearer "
       "t\r\n\r\n",
       "POST", "/v1/login/guest?a=1", "Bearer t", 12, true, false},
      {"the same length twice", "PUT / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\n",
       "PUT", "/", "", 3, true, false},
      {"1.1 asking to close", "GET / HTTP/1.1\r\nConnection: Keep-Alive, Close\r\n\r\n", "GET", "/",
       "", 0, false, false},
      {"1.0 closes by default", "GET / HTTP/1.0\r\n\r\n", "GET", "/", "", 0, false, false},
      {"1.0 asking to stay", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", "GET", "/", "", 0,
       true, false},
      {"waiting for 100 Continue",
       "POST / HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 5\r\n\r\n", "POST", "/", "", 5,
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body and the next request after the head are not part of it.
    const auto head = ParseRequestHead(c.bytes + "body GET / HTTP/1.1\r\n\r\n", kMaxHead);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->method, c.method);
    EXPECT_EQ(head->target, c.target);
    EXPECT_EQ(head->authorization, c.authorization);
    EXPECT_EQ(head->content_length, c.content_length);
    EXPECT_EQ(head->keep_alive, c.keep_alive);
    EXPECT_EQ(head->expect_continue, c.expect_continue);
    // The reported size includes the blank line, so it is also the offset at which the body starts
    // in the received bytes.
    EXPECT_EQ(head->head_bytes, c.bytes.size());
    // Until its blank line has arrived there is no head yet.
    EXPECT_FALSE(ParseRequestHead(c.bytes.substr(0, c.bytes.size() - 1), kMaxHead).has_value());
  }
}

TEST(HttpWire, HeadsTheServiceCannotAnswerAreRefusedWithTheStatusAndReason) {
  // The message is matched by a fragment, which leaves the rest of the wording free to change. The
  // NUL row builds its string with an explicit length, because construction from a plain literal
  // would stop at the NUL.
  const struct {
    const char* name;
    std::string bytes;
    int status;
    const char* message_part;
  } cases[] = {
      {"no version", "GET /\r\n\r\n", 400, "request line"},
      {"two spaces, no target", "GET  HTTP/1.1\r\n\r\n", 400, "target"},
      {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 400, "start with /"},
      {"method not a name", "G(T / HTTP/1.1\r\n\r\n", 400, "method"},
      {"another protocol", "GET / HTTP/2.0\r\n\r\n", 505, "HTTP/1.1"},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411,
       "Content-Length"},
      {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n", 400,
       "whole number"},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, "whole number"},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400,
       "two different"},
      {"header without a colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400, "without a name"},
      {"folded header", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400, "folded"},
      {"space before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400, "colon"},
      {"NUL in the head", std::string("GET /\0 HTTP/1.1\r\n\r\n", 20), 400, "NUL"},
      {"another expectation", "GET / HTTP/1.1\r\nExpect: coffee\r\n\r\n", 417, "100-continue"},
      {"head too large, whole", "GET /" + std::string(kMaxHead, 'a') + " HTTP/1.1\r\n\r\n", 431,
       "larger"},
      {"head too large, still coming", "GET /" + std::string(kMaxHead, 'a'), 431, "larger"},
  };
  // The last row has no blank line, yet it must be refused rather than reported as incomplete.
  // "GET /" plus 256 letters is 261 bytes, already past the limit of 256, so waiting for more
  // could not help.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseRequestHead(c.bytes, kMaxHead);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const HttpParseError& error) {
      EXPECT_EQ(error.status(), c.status);
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

TEST(HttpWire, TargetsAreSplitAndDecoded) {
  std::string path;
  std::multimap<std::string, std::string> params;
  // The target is cut at ? and & before anything is decoded, so y%26z stays one value and becomes
  // "y&z". In the query 1+2 turns into "1 2". The empty piece between && is dropped, flag gets an
  // empty value, =v keeps its empty name, and the malformed %zz and %4 pass through unchanged.
  SplitTarget("/v1/players/a%20b%2Fc+d/data?key=x&key=y%26z&count=1+2&flag&&=v&%zz=%4", path,
              params);
  EXPECT_EQ(path, "/v1/players/a b/c+d/data");  // a plus is a plus in a path
  const std::multimap<std::string, std::string> expected = {
      {"key", "x"}, {"key", "y&z"}, {"count", "1 2"}, {"flag", ""}, {"", "v"}, {"%zz", "%4"}};
  // Multimap equality also compares the order of entries under one key, so x has to come before
  // "y&z", as in the target.
  EXPECT_EQ(params, expected);

  // Hex digits count in either case, and an incomplete or invalid escape is copied as it stands.
  // Only the flag decides whether a plus becomes a space.
  const struct {
    const char* text;
    bool plus_is_space;
    const char* decoded;
  } cases[] = {
      {"%41%62c", false, "Abc"}, {"%e2%82%AC", false, "\xe2\x82\xac"},
      {"a+b", false, "a+b"},     {"a+b", true, "a b"},
      {"100%", false, "100%"},   {"%4g%", true, "%4g%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeUrl(c.text, c.plus_is_space), std::string(c.decoded));
  }
  // Kept out of the table because its expected text is a C string, which would end at the NUL and
  // compare as empty.
  EXPECT_EQ(DecodeUrl("%00", false), std::string(1, '\0'));
}

TEST(HttpWire, AnswersCarryTheirLengthAndWhetherTheConnectionStays) {
  std::string out;
  // Both answers go into the same string: the function appends and leaves earlier content alone,
  // so several answers can be queued in one buffer. The length of 7 counts the bytes of {"a":1}.
  AppendResponse(out, 200, R"({"a":1})", true);
  // The extra argument produces the Retry-After header, which is absent from the first answer,
  // where it was not passed.
  AppendResponse(out, 429, "{}", false, 1);
  EXPECT_EQ(out,
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n"
            "Connection: keep-alive\r\n\r\n{\"a\":1}"
            "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\n"
            "Content-Length: 2\r\nConnection: close\r\nRetry-After: 1\r\n\r\n{}");
}

}  // namespace
}  // namespace backend::server
