// JSON text and string helpers. Stateless; safe from any thread.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace yelm {

class TextUtils {
  public:
    // Characters of a UTF-8 text up to its first NUL: every byte that is not a continuation byte counts.
    static int utf8Length(const std::string& text);
    // Compact JSON (no blanks, members in byte order of their keys, comments never written). Always true.
    static bool json2text(const Json::Value& value, std::string& out);
    // Tab-indented JSON ending with a line feed, comments never written.
    static std::string json2styledText(const Json::Value& value);
    // Parses with jsoncpp's defaults. Never throws; on failure logs the text's length (never the text) at
    // debug level.
    static bool text2json(const std::string& text, Json::Value& out);
    // The same without the log line, for callers that report failures themselves.
    static bool parseJson(const std::string& text, Json::Value& out, std::string* error = nullptr);
    // std::getline semantics: no trailing empty piece, a leading delimiter gives a leading empty piece.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    // Strips isspace() bytes of the C locale at both ends; UTF-8 bytes are never white space.
    static void trim(std::string& text);
};

}  // namespace yelm
