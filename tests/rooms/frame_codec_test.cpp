/*
 * Checks the length-prefixed framing from both ends: the encoding helpers build byte streams, and
 * FrameDecoder must hand back the same bodies however those bytes arrive. Input goes in through
 * Feed, or through Prepare and Commit, and Next is then called until it stops returning kFrame.
 * The cases cover cuts at every offset, single bytes, an announced size over the limit, an
 * incomplete body and a long run through one decoder.
 */
#include "rooms/wire/frame_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/wire/rooms.pb.h"

namespace rooms {
namespace {

// The sequence number is the third argument, so a decoded frame shows its place in the stream
// through args(2).
wire::ClientMessage SampleCall(int seq) {
  wire::ClientMessage message;
  auto& call = *message.mutable_call();
  call.set_method("OnBluffCards_P3");
  call.set_target(wire::TARGET_ALL);
  call.add_args()->set_string_value("5,17,");
  call.add_args()->set_bool_value(false);
  call.add_args()->set_int_value(seq);
  return message;
}

// Copies each body out, so the results do not depend on the view once the decoder moves on.
// kNeedMore and kTooLarge both end the loop, and the result does not tell which it was.
std::vector<std::string> DecodeAll(FrameDecoder& decoder) {
  std::vector<std::string> bodies;
  std::string_view body;
  while (decoder.Next(body) == FrameDecoder::Status::kFrame) bodies.emplace_back(body);
  return bodies;
}

TEST(FrameCodec, HeaderIsFourBytesBigEndian) {
  char header[4];
  WriteFrameHeader(0x01020304u, header);
  EXPECT_EQ(std::string(header, 4), std::string("\x01\x02\x03\x04", 4));
  // 0x00000102 is 1 * 256 + 2 = 258; read in the opposite byte order it would be 33619968.
  EXPECT_EQ(ReadFrameHeader("\x00\x00\x01\x02"), 258u);
  EXPECT_EQ(ReadFrameHeader("\xff\xff\xff\xff"), 0xffffffffu);

  const auto message = SampleCall(1);
  const std::string frame = EncodeFrame(message);
  ASSERT_EQ(frame.size(), kFrameHeaderBytes + message.ByteSizeLong());
  EXPECT_EQ(ReadFrameHeader(frame.data()), message.ByteSizeLong());
}

TEST(FrameCodec, FramesSurviveEverySplitOfTheStream) {
  std::string stream;
  for (int i = 0; i < 3; ++i) AppendFrame(SampleCall(i), stream);
  wire::ClientMessage empty;  // a zero-length body is a valid frame
  AppendFrame(empty, stream);

  // Both ends are included: at 0 the first Feed is empty, at stream.size() the second is. The cuts
  // between fall inside headers as well as bodies.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    FrameDecoder decoder(1024);
    decoder.Feed(std::string_view(stream).substr(0, split));
    std::vector<std::string> bodies = DecodeAll(decoder);
    decoder.Feed(std::string_view(stream).substr(split));
    for (auto& body : DecodeAll(decoder)) bodies.push_back(std::move(body));
    ASSERT_EQ(bodies.size(), 4u) << "split at " << split;
    for (int i = 0; i < 3; ++i) {
      wire::ClientMessage parsed;
      ASSERT_TRUE(parsed.ParseFromString(bodies[i]));
      EXPECT_EQ(parsed.call().args(2).int_value(), i);
    }
    EXPECT_TRUE(bodies[3].empty());
    EXPECT_EQ(decoder.buffered(), 0u);
  }
}

TEST(FrameCodec, ByteAtATime) {
  std::string stream;
  for (int i = 0; i < 50; ++i) AppendFrame(SampleCall(i), stream);
  FrameDecoder decoder(1024);
  int frames = 0;
  for (char byte : stream) {
    decoder.Feed(std::string_view(&byte, 1));
    frames += static_cast<int>(DecodeAll(decoder).size());
  }
  EXPECT_EQ(frames, 50);
}

TEST(FrameCodec, OversizedHeaderStopsTheDecoderForGood) {
  struct Case {
    std::uint32_t announced;
    bool accepted;
  };
  // The limit is inclusive: with 100 allowed, 100 passes and 101 is refused. For 0xffffffff,
  // adding the four header bytes in 32 bits would wrap to 3.
  for (const Case& test : {Case{100, true}, Case{101, false}, Case{0xffffffffu, false}}) {
    FrameDecoder decoder(100);
    std::string header(4, '\0');
    WriteFrameHeader(test.announced, header.data());
    decoder.Feed(header);
    std::string_view body;
    const auto status = decoder.Next(body);
    if (test.accepted) {
      // Only the header has been fed, so an acceptable size still waits for its body.
      EXPECT_EQ(status, FrameDecoder::Status::kNeedMore);
      continue;
    }
    EXPECT_EQ(status, FrameDecoder::Status::kTooLarge);
    EXPECT_EQ(decoder.announced_size(), test.announced);
    // Even a good frame afterwards is not trusted.
    decoder.Feed(EncodeFrame(SampleCall(1)));
    EXPECT_EQ(decoder.Next(body), FrameDecoder::Status::kTooLarge);
  }
}

TEST(FrameCodec, TruncatedFrameWaitsForTheRest) {
  const std::string frame = EncodeFrame(SampleCall(9));
  FrameDecoder decoder(1024);
  decoder.Feed(std::string_view(frame).substr(0, frame.size() - 1));
  std::string_view body;
  EXPECT_EQ(decoder.Next(body), FrameDecoder::Status::kNeedMore);
  // The buffered count includes the four header bytes, not just the partial body.
  EXPECT_EQ(decoder.buffered(), frame.size() - 1);
  decoder.Feed(std::string_view(frame).substr(frame.size() - 1));
  EXPECT_EQ(decoder.Next(body), FrameDecoder::Status::kFrame);
  EXPECT_EQ(body.size(), frame.size() - kFrameHeaderBytes);
}

TEST(FrameCodec, BufferStaysBoundedOverALongStream) {
  // Reads land through Prepare/Commit as the sockets use them; consumed bytes are reclaimed.
  const std::string frame = EncodeFrame(SampleCall(3));
  // The 1024 limits one frame, not the total passing through.
  FrameDecoder decoder(1024);
  std::size_t frames = 0;
  for (int round = 0; round < 10000; ++round) {
    char* space = decoder.Prepare(frame.size());
    frame.copy(space, frame.size());
    decoder.Commit(frame.size());
    frames += DecodeAll(decoder).size();
    ASSERT_LE(decoder.buffered(), frame.size());
  }
  EXPECT_EQ(frames, 10000u);
}

}  // namespace
}  // namespace rooms
