// The headers of the three message kinds. A header names its payload class by namespace and name and renders
// itself into the "header" member of a message. Immutable once its message is shared.
#pragma once

#include <json/json.h>

#include <string>

namespace yelm {

class MessageHeader {
  public:
    MessageHeader(std::string ns, std::string name);
    virtual ~MessageHeader() = default;

    // Sets "namespace" and "name" of out, which must be null or an object (it is not cleared first).
    virtual bool toJson(Json::Value& out) const;

    // "General.Push" for namespace "General" and name "Push": compared with the classes' FULL_NAME constants.
    std::string getFullName() const;
    const std::string& getNamespace() const { return mNamespace; }
    const std::string& getName() const { return mName; }

  private:
    std::string mNamespace;
    std::string mName;
};

// A context's header: namespace and name only.
class ContextHeader : public MessageHeader {
  public:
    using MessageHeader::MessageHeader;
};

}  // namespace yelm
