#include "proto/netbios.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::proto {
namespace {

using Bytes = std::vector<uint8_t>;

void append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void append16(Bytes& to, uint16_t value) {
    to.push_back(static_cast<uint8_t>(value >> 8));
    to.push_back(static_cast<uint8_t>(value));
}

struct Entry {
    std::string name; // up to 15 bytes, padded with blanks
    uint8_t suffix;
    bool group;
};

Bytes encodedStarName() {
    Bytes name{0x20, 'C', 'K'};
    name.insert(name.end(), 30, 'A');
    name.push_back(0);
    return name;
}

Bytes nodeStatusData(const std::vector<Entry>& entries, const Bytes& unitId, size_t count) {
    Bytes data{static_cast<uint8_t>(count)};
    for (const Entry& e : entries) {
        std::string field = e.name;
        field.resize(15, ' ');
        data.insert(data.end(), field.begin(), field.end());
        data.push_back(e.suffix);
        data.push_back(e.group ? 0x84 : 0x04); // G bit, active
        data.push_back(0x00);
    }
    append(data, unitId);
    return data;
}

// A positive answer with one NBSTAT record holding the given data.
struct Answer {
    uint16_t id = 0x1234;
    uint16_t flags = 0x8400; // response, authoritative, rcode 0
    uint16_t questions = 0;
    uint16_t answers = 1;
    uint16_t type = 0x0021;
    Bytes answerName = encodedStarName();
    Bytes data;

    Bytes bytes() const {
        Bytes out;
        append16(out, id);
        append16(out, flags);
        append16(out, questions);
        append16(out, answers);
        append16(out, 0);
        append16(out, 0);
        for (uint16_t q = 0; q < questions; ++q) {
            append(out, encodedStarName());
            append16(out, 0x0021);
            append16(out, 0x0001);
        }
        append(out, answerName);
        append16(out, type);
        append16(out, 0x0001);
        append(out, {0, 0, 0, 0});
        append16(out, static_cast<uint16_t>(data.size()));
        append(out, data);
        return out;
    }
};

const Bytes kUnit{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

std::vector<Entry> typicalEntries() {
    return {{"MYPC", 0x00, false}, {"MYPC", 0x20, false}, {"WORKGROUP", 0x00, true}};
}

// Parses the first n bytes from a heap buffer of exactly n bytes.
std::optional<NetBiosNodeStatus> parsePrefix(const Bytes& bytes, size_t n, uint16_t id = 0x1234) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[n]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
    return parseNodeStatusResponse(std::span<const uint8_t>(copy.get(), n), id);
}

std::optional<NetBiosNodeStatus> parseExact(const Bytes& bytes, uint16_t id = 0x1234) {
    return parsePrefix(bytes, bytes.size(), id);
}

TEST(NetBiosRequest, Layout) {
    Bytes expected{0x12, 0x34, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    append(expected, encodedStarName());
    append(expected, {0x00, 0x21, 0x00, 0x01});
    EXPECT_EQ(expected.size(), 50u);
    EXPECT_EQ(buildNodeStatusRequest(0x1234), expected);
}

TEST(NetBiosResponse, DecodesNamesAndUnitId) {
    Answer answer;
    answer.data = nodeStatusData(typicalEntries(), kUnit, 3);
    const Bytes message = answer.bytes();
    auto status = parseExact(message);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->names.size(), 3u);
    EXPECT_EQ(status->names[0].name, "MYPC");
    EXPECT_EQ(status->names[1].suffix, 0x20);
    EXPECT_FALSE(status->names[1].group);
    EXPECT_TRUE(status->names[2].group);
    EXPECT_EQ(status->computerName(), "MYPC");
    EXPECT_EQ(status->workgroup(), "WORKGROUP");
    ASSERT_TRUE(status->unitId);
    EXPECT_EQ(status->unitId->toString(), "00:11:22:33:44:55");

    // Statistics after the unit id are ignored; every cut inside the record
    // is rejected without reading past the buffer.
    Answer withStats = answer;
    withStats.data.insert(withStats.data.end(), 40, 0xEE);
    EXPECT_TRUE(parseExact(withStats.bytes()));
    for (size_t n = 0; n < message.size(); ++n)
        EXPECT_FALSE(parsePrefix(message, n)) << n;
}

TEST(NetBiosResponse, SkipsQuestionsAndCompressedNames) {
    Answer answer;
    answer.questions = 2;
    answer.answerName = {0xC0, 0x0C}; // pointer back to the first question
    answer.data = nodeStatusData(typicalEntries(), kUnit, 3);
    auto status = parseExact(answer.bytes());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->computerName(), "MYPC");

    // A pointer cut after its first byte.
    Answer cut;
    cut.answerName = {0xC0};
    cut.data = {0};
    Bytes cutBytes = cut.bytes();
    cutBytes.resize(13); // header plus the lone pointer byte
    EXPECT_FALSE(parseExact(cutBytes));
}

TEST(NetBiosResponse, RejectsOtherMessages) {
    Answer good;
    good.data = nodeStatusData(typicalEntries(), kUnit, 3);
    EXPECT_FALSE(parseExact(good.bytes(), 0x4321)); // another transaction

    Answer query = good;
    query.flags = 0x0400;
    Answer refused = good;
    refused.flags = 0x8403;
    Answer noAnswer = good;
    noAnswer.answers = 0;
    Answer otherType = good;
    otherType.type = 0x0020;
    Answer noData = good;
    noData.data.clear();
    Answer badLabel = good;
    badLabel.answerName = {0x40, 'A', 0};
    for (const Answer* bad : {&query, &refused, &noAnswer, &otherType, &noData, &badLabel})
        EXPECT_FALSE(parseExact(bad->bytes()));

    // A question count larger than the questions present.
    Bytes lying = good.bytes();
    lying[5] = 9;
    EXPECT_FALSE(parseExact(lying));

    // A data length beyond the message.
    Bytes longData = good.bytes();
    const size_t lengthAt = 12 + 34 + 8;
    longData[lengthAt] = 0x01;
    EXPECT_FALSE(parseExact(longData));

    // A name of 256 bytes or more is malformed, even inside the message.
    Answer longName = good;
    longName.answerName.clear();
    for (int i = 0; i < 5; ++i) {
        longName.answerName.push_back(63);
        longName.answerName.insert(longName.answerName.end(), 63, 'a');
    }
    longName.answerName.push_back(0);
    EXPECT_FALSE(parseExact(longName.bytes()));
    Answer maxName = good; // 3 x 64 + 62 + 1 = 255 bytes in all
    maxName.answerName.clear();
    for (int i = 0; i < 3; ++i) {
        maxName.answerName.push_back(63);
        maxName.answerName.insert(maxName.answerName.end(), 63, 'a');
    }
    maxName.answerName.push_back(61);
    maxName.answerName.insert(maxName.answerName.end(), 61, 'a');
    maxName.answerName.push_back(0);
    ASSERT_EQ(maxName.answerName.size(), 255u);
    EXPECT_TRUE(parseExact(maxName.bytes()));
}

TEST(NetBiosResponse, NameFieldText) {
    Answer answer;
    answer.data = nodeStatusData({{"WORKSTATION", 0x00, false},
                                  {"", 0x00, false}, // all blanks: not stored
                                  {std::string("CAF\xE9", 4), 0x20, false},
                                  {std::string("A\x01"
                                               "B\x7F"
                                               "C\0\0",
                                               7),
                                   0x03, false},
                                  {std::string("\x01\x02", 2), 0x00, false}}, // nothing left
                                 kUnit, 5);
    auto status = parseExact(answer.bytes());
    ASSERT_TRUE(status);
    ASSERT_EQ(status->names.size(), 3u);
    EXPECT_EQ(status->names[0].name, "WORKSTATION");
    EXPECT_EQ(status->names[1].name, "CAF\xC3\xA9");
    EXPECT_EQ(status->names[2].name, "ABC");
    EXPECT_EQ(status->computerName(), "WORKSTATION");
}

TEST(NetBiosResponse, NameCountAndUnitIdBounds) {
    // More names announced than the data holds: only whole entries are read,
    // and what is left is too short for a unit id.
    Answer overCount;
    overCount.data = nodeStatusData(typicalEntries(), {0x00, 0x11, 0x22}, 200);
    auto status = parseExact(overCount.bytes());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->names.size(), 3u);
    EXPECT_FALSE(status->unitId);

    // Fewer names announced than present: the rest is read as the unit id.
    Answer underCount;
    underCount.data = nodeStatusData(typicalEntries(), kUnit, 2);
    status = parseExact(underCount.bytes());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->names.size(), 2u);
    ASSERT_TRUE(status->unitId);
    EXPECT_EQ(status->unitId->toString(), "57:4f:52:4b:47:52"); // "WORKGR"

    Answer zeroUnit;
    zeroUnit.data = nodeStatusData(typicalEntries(), Bytes(6, 0), 3);
    status = parseExact(zeroUnit.bytes());
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->unitId);

    Answer groupsOnly;
    groupsOnly.data = nodeStatusData({{"WORKGROUP", 0x00, true}, {"MYPC", 0x20, false}}, kUnit, 2);
    status = parseExact(groupsOnly.bytes());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->computerName(), "");
    EXPECT_EQ(status->workgroup(), "WORKGROUP");

    Answer empty;
    empty.data = {0};
    status = parseExact(empty.bytes());
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->names.empty());
    EXPECT_FALSE(status->unitId);
}

// Counts and lengths that claim more or fewer bytes than the message holds:
// each is read no further than the bytes go (the message is a heap block of
// exactly its size), and only the answers that still fit are taken.
TEST(NetBiosResponse, CountsAndLengthsThatDisagreeWithTheBytes) {
    Answer good;
    good.data = nodeStatusData(typicalEntries(), kUnit, 3);
    const size_t dataLengthAt = 12 + 34 + 8; // after the header, the name, type, class and TTL

    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        int names; // -1: rejected
        bool unitId;
    };
    const Case cases[] = {
        {"as sent", [](Bytes&) {}, 3, true},
        {"bytes after the record",
         [](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
         },
         3, true},
        {"data length one more than the data", [&](Bytes& b) { ++b[dataLengthAt + 1]; }, -1, false},
        {"data length one less: the unit id cut", [&](Bytes& b) { --b[dataLengthAt + 1]; }, 3,
         false},
        {"data length of the count byte alone", [&](Bytes& b) { b[dataLengthAt + 1] = 1; }, 0,
         false},
        {"data length of the largest value",
         [&](Bytes& b) { b[dataLengthAt] = b[dataLengthAt + 1] = 0xFF; }, -1, false},
        {"a question announced but absent", [](Bytes& b) { b[5] = 1; }, -1, false},
        {"a label longer than the message",
         [](Bytes& b) {
             b[12] = 0x3F;
             b.resize(12 + 40);
         },
         -1, false},
        {"the name cut before its end", [](Bytes& b) { b.resize(12 + 33); }, -1, false},
        {"the record cut inside its data length", [&](Bytes& b) { b.resize(dataLengthAt + 1); }, -1,
         false},
    };
    for (const Case& c : cases) {
        Bytes bytes = good.bytes();
        c.change(bytes);
        const auto status = parseExact(bytes);
        ASSERT_EQ(status.has_value(), c.names >= 0) << c.name;
        if (!status) continue;
        EXPECT_EQ(status->names.size(), size_t(c.names)) << c.name;
        EXPECT_EQ(status->unitId.has_value(), c.unitId) << c.name;
    }
}

} // namespace
} // namespace corvane::proto
