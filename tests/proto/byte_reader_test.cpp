// The checked reader under the decoders: every read at every count of bytes
// left, windows cut to their message, and fields read by their own reader.

#include "proto/byte_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvane::proto {
namespace {

using Bytes = std::vector<uint8_t>;

struct ReadCase {
    const char* name;
    size_t needs; // bytes the read takes
    std::function<bool(ByteReader&)> read;
};

// Each read succeeds with as many bytes as it needs or more, and with fewer
// fails and leaves the position where it was; nothing is read past the
// buffer (a heap block of exactly the bytes left).
TEST(ByteReader, EveryReadFailsInPlaceWhenTooFewBytesAreLeft) {
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    std::span<const uint8_t> span;
    ByteReader part;
    const ReadCase cases[] = {
        {"u8", 1, [&](ByteReader& r) { return r.u8(u8); }},
        {"u16", 2, [&](ByteReader& r) { return r.u16(u16); }},
        {"u16le", 2, [&](ByteReader& r) { return r.u16le(u16); }},
        {"u32", 4, [&](ByteReader& r) { return r.u32(u32); }},
        {"bytes 3", 3, [&](ByteReader& r) { return r.bytes(3, span); }},
        {"bytes 0", 0, [&](ByteReader& r) { return r.bytes(0, span); }},
        {"skip 5", 5, [&](ByteReader& r) { return r.skip(5); }},
        {"window 2", 2, [&](ByteReader& r) { return r.window(2, part); }},
    };
    for (const ReadCase& c : cases) {
        for (size_t left = 0; left <= c.needs + 1; ++left) {
            // One byte before the window that the reads must not count.
            std::unique_ptr<uint8_t[]> block(new uint8_t[left + 1]);
            for (size_t i = 0; i <= left; ++i)
                block[i] = uint8_t(0x10 + i);
            ByteReader reader(std::span<const uint8_t>(block.get(), left + 1), 1, left + 1);
            const bool read = c.read(reader);
            EXPECT_EQ(read, left >= c.needs) << c.name << " with " << left << " left";
            EXPECT_EQ(reader.offset(), read ? 1 + c.needs : 1) << c.name << " with " << left;
            EXPECT_EQ(reader.remaining(), read ? left - c.needs : left) << c.name;
        }
    }
}

TEST(ByteReader, ReadsNumbersInNetworkOrderAndHandsOutParts) {
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    ByteReader reader(bytes);
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    ASSERT_TRUE(reader.u8(u8) && reader.u16(u16) && reader.u32(u32));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x0203);
    EXPECT_EQ(u32, 0x04050607u);
    ByteReader little(bytes);
    ASSERT_TRUE(little.u16le(u16));
    EXPECT_EQ(u16, 0x0201);

    // A window reads only its own bytes, at their places in the message.
    ByteReader part;
    ASSERT_TRUE(reader.window(2, part));
    EXPECT_EQ(part.offset(), 7u);
    EXPECT_EQ(part.end(), 9u);
    EXPECT_EQ(part.message().size(), bytes.size());
    EXPECT_FALSE(part.u32(u32));
    ASSERT_TRUE(part.u16(u16));
    EXPECT_EQ(u16, 0x0809);
    EXPECT_TRUE(part.atEnd());

    const auto rest = reader.rest();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], 0x0A);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.rest().empty());
}

TEST(ByteReader, AWindowBeyondItsMessageIsCutToIt) {
    const Bytes bytes(6, 0xAB);
    struct Case {
        size_t offset, end;
        size_t wantOffset, wantEnd;
    };
    for (const Case& c : {Case{2, 4, 2, 4}, Case{2, 9, 2, 6}, Case{7, 9, 6, 6}, Case{5, 3, 3, 3}}) {
        const ByteReader reader(bytes, c.offset, c.end);
        EXPECT_EQ(reader.offset(), c.wantOffset) << c.offset << ".." << c.end;
        EXPECT_EQ(reader.end(), c.wantEnd) << c.offset << ".." << c.end;
    }
}

// A field's own reader may move only forwards and never past the window.
TEST(ByteReader, AFieldMovesTheReaderOnlyWithinItsWindow) {
    const Bytes bytes(10, 0);
    struct Case {
        const char* name;
        bool reads;
        size_t movesTo;
        bool accepted;
    };
    for (const Case& c :
         {Case{"forwards", true, 6, true}, Case{"to the end", true, 8, true},
          Case{"not at all", true, 3, true}, Case{"fails", false, 6, false},
          Case{"past the end", true, 9, false}, Case{"backwards", true, 2, false}}) {
        ByteReader reader(bytes, 3, 8);
        const bool read =
            reader.field([&](std::span<const uint8_t> message, size_t& at, size_t end) {
                EXPECT_EQ(message.size(), bytes.size());
                EXPECT_EQ(at, 3u);
                EXPECT_EQ(end, 8u);
                at = c.movesTo;
                return c.reads;
            });
        EXPECT_EQ(read, c.accepted) << c.name;
        EXPECT_EQ(reader.offset(), c.accepted ? c.movesTo : 3) << c.name;
    }
}

} // namespace
} // namespace corvane::proto
