/*
 * Turns JSON values into text and back, and does small byte-wise work on strings. Both writers
 * take their settings from builders that are made once and then only read, while each call gets
 * its own writer or reader, so calls share no changing state. Parsing goes through one function
 * that turns exceptions into a false result; the logging variant is a wrapper around it.
 */
#include "yelm/base/TextUtils.h"

#include <memory>
#include <sstream>

#include "yelm/base/Logger.h"

namespace yelm {
namespace {

// A function-local static is initialised once even when several threads arrive together.
const Json::StreamWriterBuilder& compactBuilder() {
    static const Json::StreamWriterBuilder builder = [] {
        Json::StreamWriterBuilder b;
        b["indentation"] = "";
        b["commentStyle"] = "None";
        return b;
    }();
    return builder;
}

const Json::StreamWriterBuilder& styledBuilder() {
    static const Json::StreamWriterBuilder builder = [] {
        Json::StreamWriterBuilder b;
        b["indentation"] = "\t";
        b["commentStyle"] = "None";
        return b;
    }();
    return builder;
}

// The range from '\t' to '\r' is bytes 9 to 13: tab, line feed, vertical tab, form feed and
// carriage return.
bool isAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int TextUtils::utf8Length(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        if (c == 0) {
            break;
        }
        // Continuation bytes have the top bits 10. For C3 A9, C3 & C0 is C0 and counts, A9 & C0 is
        // 80 and does not: one character.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

bool TextUtils::json2text(const Json::Value& value, std::string& out) {
    std::unique_ptr<Json::StreamWriter> writer(compactBuilder().newStreamWriter());
    std::ostringstream stream;
    writer->write(value, &stream);
    out = stream.str();
    return true;
}

std::string TextUtils::json2styledText(const Json::Value& value) {
    std::unique_ptr<Json::StreamWriter> writer(styledBuilder().newStreamWriter());
    std::ostringstream stream;
    writer->write(value, &stream);
    stream << '\n';
    return stream.str();
}

bool TextUtils::parseJson(const std::string& text, Json::Value& out, std::string* error) {
    static const Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errs;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errs);
    } catch (const std::exception& e) {  // nesting deeper than the stack limit throws
        errs = e.what();
        ok = false;
    }
    // error is written on failure only; after a success it keeps its old content.
    if (!ok && error) {
        *error = errs;
    }
    return ok;
}

bool TextUtils::text2json(const std::string& text, Json::Value& out) {
    std::string error;
    if (parseJson(text, out, &error)) {
        return true;
    }
    // The text may hold a token record: only its length goes to the log.
    Logger::log(Logger::DEBUG_LEVEL, "TextUtils", "text2json: parse json fail, length %zu, %s\n", text.size(),
                error.c_str());
    return false;
}

std::vector<std::string> TextUtils::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    // For "a," the second getline finds nothing left and fails, so no empty piece follows "a".
    while (std::getline(stream, piece, delimiter)) {
        pieces.push_back(piece);
    }
    return pieces;
}

void TextUtils::trim(std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && isAsciiSpace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    size_t end = text.size();
    // Stopping at begin keeps the length from going negative: three blanks give begin 3 and end 3,
    // and substr(3, 0) is valid and empty.
    while (end > begin && isAsciiSpace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

}  // namespace yelm
