#include "tools/fake-account-service/ProtoWire.h"

namespace fake_account {
namespace {

bool ReadVarint(const std::string& in, size_t& pos, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= in.size()) {
            return false;
        }
        const auto byte = static_cast<uint8_t>(in[pos++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;  // more than ten bytes
}

bool ReadFixed(const std::string& in, size_t& pos, int bytes, uint64_t& value) {
    if (in.size() - pos < static_cast<size_t>(bytes)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(static_cast<uint8_t>(in[pos++])) << (8 * i);
    }
    return true;
}

}  // namespace

bool ParseWire(const std::string& message, std::vector<WireField>& out) {
    out.clear();
    size_t pos = 0;
    while (pos < message.size()) {
        uint64_t key;
        if (!ReadVarint(message, pos, key) || (key >> 3) == 0 || (key >> 3) > 0x1FFFFFFF) {
            return false;
        }
        WireField field;
        field.number = static_cast<uint32_t>(key >> 3);
        field.wireType = static_cast<uint8_t>(key & 7);
        switch (field.wireType) {
            case 0:
                if (!ReadVarint(message, pos, field.varint)) {
                    return false;
                }
                break;
            case 1:
                if (!ReadFixed(message, pos, 8, field.varint)) {
                    return false;
                }
                break;
            case 5:
                if (!ReadFixed(message, pos, 4, field.varint)) {
                    return false;
                }
                break;
            case 2: {
                uint64_t length;
                if (!ReadVarint(message, pos, length) || length > message.size() - pos) {
                    return false;
                }
                field.bytes = message.substr(pos, static_cast<size_t>(length));
                pos += static_cast<size_t>(length);
                break;
            }
            default:
                return false;
        }
        out.push_back(std::move(field));
    }
    return true;
}

const WireField* FindField(const std::vector<WireField>& fields, uint32_t number) {
    const WireField* found = nullptr;
    for (const auto& f : fields) {
        if (f.number == number) {
            found = &f;
        }
    }
    return found;
}

uint64_t VarintField(const std::vector<WireField>& fields, uint32_t number) {
    const WireField* f = FindField(fields, number);
    return f != nullptr && f->wireType == 0 ? f->varint : 0;
}

std::string StringField(const std::vector<WireField>& fields, uint32_t number) {
    const WireField* f = FindField(fields, number);
    return f != nullptr && f->wireType == 2 ? f->bytes : std::string();
}

void WireWriter::Key(uint32_t number, uint8_t wireType) {
    RawVarint((static_cast<uint64_t>(number) << 3) | wireType);
}

void WireWriter::RawVarint(uint64_t value) {
    while (value >= 0x80) {
        mBytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    mBytes.push_back(static_cast<char>(value));
}

WireWriter& WireWriter::Varint(uint32_t number, uint64_t value) {
    if (value != 0) {
        Key(number, 0);
        RawVarint(value);
    }
    return *this;
}

WireWriter& WireWriter::String(uint32_t number, const std::string& value) {
    if (!value.empty()) {
        Message(number, value);
    }
    return *this;
}

WireWriter& WireWriter::Message(uint32_t number, const std::string& body) {
    Key(number, 2);
    RawVarint(body.size());
    mBytes += body;
    return *this;
}

}  // namespace fake_account
