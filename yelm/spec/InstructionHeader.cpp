#include "yelm/spec/InstructionHeader.h"

#include <utility>

namespace yelm {

InstructionHeader::InstructionHeader(std::string ns, std::string name, std::string id)
    : MessageHeader(std::move(ns), std::move(name)), mId(std::move(id)) {}

bool InstructionHeader::toJson(Json::Value& out) const {
    if (!MessageHeader::toJson(out)) {
        return false;
    }
    out["id"] = mId;
    if (mDialogId.hasValue()) {
        out["dialog_id"] = mDialogId.value();
    }
    if (mDependence.hasValue()) {
        Json::Value& slot = out["dependence"];
        if (const auto& dependence = mDependence.value()) {
            dependence->toJson(slot);
        }
    }
    return true;
}

}  // namespace yelm
