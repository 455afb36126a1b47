// Counts the client events the fan-out has finished with, so a test can wait until a frame or a failure it
// caused has been dealt with.
#pragma once

#include "Sources/testing/GuardedState.h"
#include "push/PushPipeHelper.h"

class PushClientEventCounter final : public PushClientObserver {
  public:
    void OnClientEventHandled() override {
        handled.Update([](int& n) { ++n; });
    }

    testing_support::GuardedState<int> handled;
};
