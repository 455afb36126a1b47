// A background for a launched page or a card: a plain colour or a gradient.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "yelm/spec/EnumLiterals.h"
#include "yelm/spec/FieldBinding.h"

namespace yelm::Template {

YELM_ENUM(BackgroundColorType, backgroundColorType, "GRADIENT", "PURE")
YELM_ENUM(GradientOrientation, gradientOrientation, "TOPRIGHT_BOTTOMLEFT", "TOPLEFT_BOTTOMRIGHT",
          "TOP_BOTTOM", "LEFT_RIGHT")

struct BackgroundColor : BoundPayload<BackgroundColor> {
    static constexpr char LOG_TAG[] = "Template";
    BackgroundColorType type{};
    std::vector<int32_t> colors;
    Optional<GradientOrientation> gradient_orientation;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("colors", colors);
        v.field("gradient_orientation", gradient_orientation);
    }
};

struct CustomBackground : BoundPayload<CustomBackground> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<BackgroundColor>> background_color;
    bool dark_mode = false;

    template <class V>
    void fields(V& v) {
        v.field("background_color", background_color);
        v.field("dark_mode", dark_mode);
    }
};

}  // namespace yelm::Template
