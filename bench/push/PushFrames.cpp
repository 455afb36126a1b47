/*
 * Builds one JSON frame of a requested size and stamps sequence numbers into copies of it.
 * PushTemplate serializes the message with an empty text to learn its length, fills the text up to
 * size and serializes again. WithSeq then works on that string by plain substitution, so a new
 * number costs no JSON work.
 */
#include "bench/push/PushFrames.h"

#include <json/json.h>

#include <algorithm>

#include "bench/push/BenchClient.h"

namespace push_bench {

// A General.Push whose whole text is about size bytes, the sequence placeholder in its ids and in the
// instruction text that reaches the clients.
std::string PushTemplate(int size) {
    Json::Value push;
    push["header"]["namespace"] = "General";
    push["header"]["name"] = "Push";
    push["header"]["id"] = std::string("push-") + kPlaceholder;
    push["header"]["dialog_id"] = std::string("dlg-") + kPlaceholder;
    Json::Value instruction;
    instruction["header"]["namespace"] = "Template";
    instruction["header"]["name"] = "Toast";
    instruction["payload"]["text"] = "";
    push["payload"]["instructions"].append(instruction);
    push["payload"]["msg_meta"]["id"] = std::string("meta-") + kPlaceholder;
    push["payload"]["msg_meta"]["sub_type"] = "bench";
    push["payload"]["msg_meta"]["send_timestamp"] = 1;
    push["payload"]["msg_meta"]["expiration_in_seconds"] = 60;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    compact["commentStyle"] = "None";
    const std::string bare = Json::writeString(compact, push);
    std::string text = std::string(kSeqMarker) + kPlaceholder + ":";
    const int pad = size - static_cast<int>(bare.size() + text.size()) - 3 * 2;  // digits for the placeholders
    // A size below the bare frame's length makes pad negative, which the cast would turn into a
    // huge count; clamped to 0, the frame just comes out longer than size.
    text.append(static_cast<size_t>(std::max(0, pad)), 'x');
    push["payload"]["instructions"][0]["payload"]["text"] = text;
    return Json::writeString(compact, push);
}

std::string WithSeq(const std::string& templateText, int64_t seq) {
    std::string out;
    const std::string number = std::to_string(seq);
    size_t from = 0;
    // The 5 is the length of "@SEQ@". With seq 7, "a@SEQ@b" becomes "a7b"; the tail after the last
    // match is appended below.
    for (size_t at; (at = templateText.find(kPlaceholder, from)) != std::string::npos; from = at + 5) {
        out.append(templateText, from, at - from).append(number);
    }
    return out.append(templateText, from, std::string::npos);
}

}  // namespace push_bench
