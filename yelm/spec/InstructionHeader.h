// The header of an instruction: namespace, name, id, and optionally the dialog it belongs to and the
// instruction it depends on. The setters are for the code that builds the instruction, before it is shared.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/InstructionDependence.h"
#include "yelm/spec/MessageHeader.h"
#include "yelm/spec/Optional.h"

namespace yelm {

class InstructionHeader : public MessageHeader {
  public:
    InstructionHeader(std::string ns, std::string name, std::string id);

    // "namespace", "name", "id", then "dialog_id" and "dependence" when set; a set dependence without an
    // object is written as null.
    bool toJson(Json::Value& out) const override;

    const std::string& getId() const { return mId; }
    const Optional<std::string>& getDialogId() const { return mDialogId; }
    const Optional<std::shared_ptr<InstructionDependence>>& getDependence() const { return mDependence; }
    void setDialogId(std::string dialogId) { mDialogId.emplace(std::move(dialogId)); }
    void setDependence(std::shared_ptr<InstructionDependence> dependence) {
        mDependence.emplace(std::move(dependence));
    }

  private:
    std::string mId;
    Optional<std::string> mDialogId;
    Optional<std::shared_ptr<InstructionDependence>> mDependence;
};

}  // namespace yelm
