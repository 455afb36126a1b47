// The payload classes of the MultiModal namespace: the image-stream and recognition events of a device with
// a camera, and the cloud's feature switches and their execution results.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/MultiModal/MultiModalNamespace.h"

namespace yelm::MultiModal {

// Value 0 is the fallback of every other text, "UNKNOWN" or not.
YELM_ENUM(FeatureName, featureName, "EYE_CONTACT_WAKEUP", "MORNING_GREET")
YELM_ENUM(GestureType, gestureType, "INVALID", "OK", "FAST_BACKWARD", "FAST_FORWARD", "STOP",
          "THUMS_UP")  // the cloud's spelling
YELM_ENUM(ImageFormat, imageFormat, "JPEG", "PNG")
// Single literal: its field reads through returnZero.
YELM_ENUM(DecodeType, decodeType, "HUMAN_DETECTION")
YELM_ENUM(RecognizeType, recognizeType, "UNKNOWN", "FACE", "GESTURE")

// ---- Nested value types.

// One recognised face.
struct FaceParam : BoundPayload<FaceParam> {
    // Nested value types declare only a log tag. They have no payload names because they travel
    // inside other payloads and are not looked up by name.
    static constexpr char LOG_TAG[] = "MultiModal";
    // Each measurement is optional by itself, so code that needs an eye position has to check x
    // and y separately.
    Optional<int32_t> age;
    Optional<int32_t> distance;
    Optional<int32_t> eye_right_y;
    Optional<int32_t> eye_right_x;
    Optional<int32_t> eye_left_y;
    Optional<int32_t> eye_left_x;

    template <class V>
    void fields(V& v) {
        // The strings are the JSON keys. Renaming a member is a local change, but changing its
        // string changes the message format.
        v.field("age", age);
        v.field("distance", distance);
        v.field("eye_right_y", eye_right_y);
        v.field("eye_right_x", eye_right_x);
        v.field("eye_left_y", eye_left_y);
        v.field("eye_left_x", eye_left_x);
    }
};

struct GestureParam : BoundPayload<GestureParam> {
    static constexpr char LOG_TAG[] = "MultiModal";
    // Starts at value 0, "INVALID". A gesture text outside the list reads as the same value, so
    // the two cannot be told apart afterwards.
    GestureType type{};

    template <class V>
    void fields(V& v) {
        v.field("type", type);
    }
};

struct HumanDetectionParam : BoundPayload<HumanDetectionParam> {
    static constexpr char LOG_TAG[] = "MultiModal";
    bool human_detected = false;

    template <class V>
    void fields(V& v) {
        v.field("human_detected", human_detected);
    }
};

struct EyeContactInfo : BoundPayload<EyeContactInfo> {
    static constexpr char LOG_TAG[] = "MultiModal";
    // Both flags start as false, so a default-constructed entry reports neither a face nor an open
    // eye.
    bool has_face = false;
    bool is_eye_open = false;

    template <class V>
    void fields(V& v) {
        v.field("has_face", has_face);
        v.field("is_eye_open", is_eye_open);
    }
};

// One feature switch.
struct SwitchOperation : BoundPayload<SwitchOperation> {
    static constexpr char LOG_TAG[] = "MultiModal";
    // Value 0 is "EYE_CONTACT_WAKEUP", so a default-constructed operation already names that
    // feature, and an unlisted feature name reads as it too.
    FeatureName name{};
    bool enabled = false;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("enabled", enabled);
    }
};

// The outcome for one feature.
struct ExecutionResultDetail : BoundPayload<ExecutionResultDetail> {
    static constexpr char LOG_TAG[] = "MultiModal";
    // Uses the same enum as SwitchOperation, so an outcome can be matched to its switch by name.
    FeatureName name{};
    bool is_success = false;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
        v.field("is_success", is_success);
    }
};

// ---- Instruction payloads.

struct Switch : BoundPayload<Switch, InstructionPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "Switch");
    // One instruction can carry several switches, each with its own name and flag.
    std::vector<std::shared_ptr<SwitchOperation>> operations;

    template <class V>
    void fields(V& v) {
        v.field("operations", operations);
    }
};

struct ExecutionResult : BoundPayload<ExecutionResult, InstructionPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "ExecutionResult");
    // Holds one entry per reported feature, so success and failure can be mixed in one message.
    std::vector<std::shared_ptr<ExecutionResultDetail>> results;

    template <class V>
    void fields(V& v) {
        v.field("results", results);
    }
};

// ---- Event payloads.

struct EyeContactRecognizeResult : BoundPayload<EyeContactRecognizeResult, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "EyeContactRecognizeResult");
    // A plain list and not an optional one, so the C++ side cannot distinguish an absent list from
    // an empty one.
    std::vector<std::shared_ptr<EyeContactInfo>> results;

    template <class V>
    void fields(V& v) {
        v.field("results", results);
    }
};

struct ImageStreamStarted : BoundPayload<ImageStreamStarted, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "ImageStreamStarted");
    // Both enums start at value 0, which is "JPEG" for the format and "HUMAN_DETECTION" for the
    // decoding.
    ImageFormat format{};
    DecodeType decode{};
    // The sizes start at 0 and the struct sets no range for them, so code that allocates from them
    // must check them first.
    int32_t height = 0;
    int32_t width = 0;

    template <class V>
    void fields(V& v) {
        v.field("format", format);
        v.field("decode", decode, returnZero);  // any string is "HUMAN_DETECTION"
        v.field("height", height);
        v.field("width", width);
    }
};

struct VisionRecognizeResult : BoundPayload<VisionRecognizeResult, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "VisionRecognizeResult");
    // Tells "FACE" from "GESTURE", while the data sits in the two optional members below. Nothing
    // in this struct ties the type to the member that is set, so check the member itself before
    // reading it.
    RecognizeType type{};
    Optional<std::vector<std::shared_ptr<FaceParam>>> face_param;  // a list, despite the singular key
    // Can be unset, or set to a null pointer. Check both before dereferencing.
    Optional<std::shared_ptr<GestureParam>> gesture_param;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("face_param", face_param);
        v.field("gesture_param", gesture_param);
    }
};

struct VisionRecognizeAggregateResult : BoundPayload<VisionRecognizeAggregateResult, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "VisionRecognizeAggregateResult");
    // Unlike VisionRecognizeResult, this event has no type field. Its three parts are independent,
    // and the set members alone show what was recognised. An unset list also differs from one that
    // is set but empty.
    Optional<std::vector<std::shared_ptr<FaceParam>>> faces;
    Optional<std::shared_ptr<GestureParam>> gesture;
    Optional<std::shared_ptr<HumanDetectionParam>> human_detection;

    template <class V>
    void fields(V& v) {
        v.field("faces", faces);
        v.field("gesture", gesture);
        v.field("human_detection", human_detection);
    }
};

// Events without fields.
struct ImageStreamFinished : BoundPayload<ImageStreamFinished, EventPayload> {
    // The names are all this event declares. With no fields method of its own, it has nothing to
    // bind.
    YELM_PAYLOAD_NAMES("MultiModal", "ImageStreamFinished");
};
struct VisionRecognizeStarted : BoundPayload<VisionRecognizeStarted, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "VisionRecognizeStarted");
};
struct VisionRecognizeFinished : BoundPayload<VisionRecognizeFinished, EventPayload> {
    YELM_PAYLOAD_NAMES("MultiModal", "VisionRecognizeFinished");
};

}  // namespace yelm::MultiModal
