// A minimal protobuf wire codec for the fake account service. It is written apart from the generated classes
// on purpose, so that a wrong number or type in the module's schema shows up as a mismatch instead of being
// mirrored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake_account {

// One top-level record of a message.
struct WireField {
    uint32_t number = 0;
    uint8_t wireType = 0;  // 0 varint, 1 fixed64, 2 length-delimited, 5 fixed32
    uint64_t varint = 0;   // wire types 0, 1 and 5
    std::string bytes;     // wire type 2
};

// Splits a message into its records, in arrival order. False on malformed or truncated input, a zero field
// number, or a group (the account protocol has none).
bool ParseWire(const std::string& message, std::vector<WireField>& out);

// Lookups over parsed records; the last occurrence wins, as in the runtime.
const WireField* FindField(const std::vector<WireField>& fields, uint32_t number);
uint64_t VarintField(const std::vector<WireField>& fields, uint32_t number);
std::string StringField(const std::vector<WireField>& fields, uint32_t number);

// Builds one message. The proto3 presence rule applies: zero numbers, false and empty strings are left out;
// Message() always writes its record.
class WireWriter {
  public:
    WireWriter& Varint(uint32_t number, uint64_t value);
    // Sign-extended to 64 bits, as int32 fields are.
    WireWriter& Int32(uint32_t number, int32_t value) {
        return Varint(number, static_cast<uint64_t>(static_cast<int64_t>(value)));
    }
    WireWriter& Int64(uint32_t number, int64_t value) { return Varint(number, static_cast<uint64_t>(value)); }
    WireWriter& Bool(uint32_t number, bool value) { return Varint(number, value ? 1 : 0); }
    WireWriter& String(uint32_t number, const std::string& value);
    WireWriter& Message(uint32_t number, const std::string& body);
    const std::string& Bytes() const { return mBytes; }

  private:
    void Key(uint32_t number, uint8_t wireType);
    void RawVarint(uint64_t value);

    std::string mBytes;
};

}  // namespace fake_account
