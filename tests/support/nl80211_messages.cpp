#include "tests/support/nl80211_messages.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>

namespace corvane::test {

NlAttributes& NlAttributes::add(uint16_t type, const Bytes& payload) {
    return raw(uint16_t(NLA_HDRLEN + payload.size()), type, payload);
}

NlAttributes& NlAttributes::string(uint16_t type, const char* text) {
    return add(type, Bytes(text, text + std::strlen(text) + 1));
}

NlAttributes& NlAttributes::nested(uint16_t type, const NlAttributes& inner) {
    return add(uint16_t(type | NLA_F_NESTED), inner.bytes);
}

NlAttributes& NlAttributes::raw(uint16_t length, uint16_t type, const Bytes& payload) {
    nlattr header{length, type};
    const auto* begin = reinterpret_cast<const uint8_t*>(&header);
    bytes.insert(bytes.end(), begin, begin + sizeof header);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.resize(NLA_ALIGN(bytes.size()));
    return *this;
}

Bytes nlMessage(uint8_t command, const NlAttributes& attributes) {
    const size_t headers = NLMSG_HDRLEN + GENL_HDRLEN;
    Bytes out(headers + attributes.bytes.size());
    nlmsghdr header{};
    header.nlmsg_len = uint32_t(out.size());
    header.nlmsg_type = 0x1c; // the family id is dynamic; any non-control type serves
    header.nlmsg_flags = NLM_F_MULTI;
    std::memcpy(out.data(), &header, sizeof header);
    genlmsghdr genl{command, 0, 0};
    std::memcpy(out.data() + NLMSG_HDRLEN, &genl, sizeof genl);
    if (!attributes.bytes.empty())
        std::memcpy(out.data() + headers, attributes.bytes.data(), attributes.bytes.size());
    return out;
}

void setNlLength(Bytes& message, uint32_t length) {
    std::memcpy(message.data(), &length, sizeof length);
}

ExactBytes::ExactBytes(const Bytes& bytes) : data_(new uint8_t[bytes.size()]), size_(bytes.size()) {
    if (size_ != 0) std::memcpy(data_.get(), bytes.data(), size_);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes element(uint8_t id, const Bytes& data) {
    return concat({{id, uint8_t(data.size())}, data});
}

} // namespace corvane::test
