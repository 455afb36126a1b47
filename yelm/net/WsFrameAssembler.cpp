/*
 * Joins the pieces of one received message under a size limit. readPartial copies each accepted
 * piece into a queue and counts its bytes; readFinal joins the queue with the last piece and hands
 * back the result. Both share the byte count and the oversize flag, so a message that has passed
 * the limit stays dropped until readFinal or clear ends it. Calls must arrive in message order,
 * with one readFinal closing each message.
 */
#include "yelm/net/WsFrameAssembler.h"

#include <string>
#include <vector>

#include "yelm/base/Logger.h"

namespace yelm {
void WsFrameAssembler::readPartial(const void* data, size_t length, bool binary) {
    Logger::log(Logger::DEBUG_LEVEL, mTag, "readPartial\n");
    // Later pieces are ignored even if they would fit by themselves, because the start of their
    // message is already gone.
    if (mOversize) {
        return;
    }
    // The held length never exceeds the limit, so this subtraction cannot wrap, whereas adding
    // length first could. With 16777210 bytes held, 6 more are accepted and 7 are refused.
    if (length > kMaxMessageBytes - mFragmentLength) {
        Logger::log(Logger::ERROR_LEVEL, mTag, "readPartial: message over %u bytes, dropped\n",
                    kMaxMessageBytes);
        clear();
        // Must follow clear(), which resets this flag; in the other order the rest of the message
        // would be taken for a new one.
        mOversize = true;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (binary) {
        // The bytes are copied, so the caller's buffer may be reused once this returns.
        mFragments.push_back(
            WsData::fromBinary(std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length)));
        Logger::log(Logger::DEBUG_LEVEL, mTag, "readPartial: binary length=%d\n", static_cast<int>(length));
    } else {
        mFragments.push_back(WsData::fromText(
            std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes), length)));
        Logger::log(Logger::DEBUG_LEVEL, mTag, "readPartial: text length=%d\n", static_cast<int>(length));
    }
    // The cast loses nothing, since length was checked against the limit above.
    mFragmentLength += static_cast<uint32_t>(length);
}

std::shared_ptr<WsData> WsFrameAssembler::readFinal(const void* data, size_t length, bool binary) {
    Logger::log(Logger::DEBUG_LEVEL, mTag, "readFinal\n");
    if (mOversize || length > kMaxMessageBytes - mFragmentLength) {
        // If the flag is already set, readPartial has logged this drop, so each oversize message
        // gives one error line.
        if (!mOversize) {
            Logger::log(Logger::ERROR_LEVEL, mTag, "readFinal: message over %u bytes, dropped\n",
                        kMaxMessageBytes);
        }
        // Also lowers the oversize flag, which lets the next message start normally.
        clear();
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t total = mFragmentLength + length;
    std::shared_ptr<WsData> message;
    // The final piece's flag alone decides the type of the result. Held pieces of the other kind
    // are still appended byte for byte, without conversion.
    if (binary) {
        auto whole = std::make_shared<std::vector<uint8_t>>();
        whole->reserve(total);
        for (const auto& piece : mFragments) {
            if (piece->binary) {
                whole->insert(whole->end(), piece->binary->begin(), piece->binary->end());
            } else if (piece->text) {
                whole->insert(whole->end(), piece->text->begin(), piece->text->end());
            }
        }
        whole->insert(whole->end(), bytes, bytes + length);
        Logger::log(Logger::INFO_LEVEL, mTag, "readFinal: binary length=%d\n",
                    static_cast<int>(whole->size()));
        message = WsData::fromBinary(std::move(whole));
    } else {
        auto whole = std::make_shared<std::string>();
        whole->reserve(total);
        for (const auto& piece : mFragments) {
            if (piece->text) {
                whole->append(*piece->text);
            } else if (piece->binary) {
                whole->append(piece->binary->begin(), piece->binary->end());
            }
        }
        whole->append(reinterpret_cast<const char*>(bytes), length);
        Logger::log(Logger::DEBUG_LEVEL, mTag, "readFinal: text length=%d\n",
                    static_cast<int>(whole->size()));
        message = WsData::fromText(std::move(whole));
    }
    clear();
    return message;
}

void WsFrameAssembler::clear() {
    mFragments.clear();
    mFragmentLength = 0;
    mOversize = false;
}

}  // namespace yelm
