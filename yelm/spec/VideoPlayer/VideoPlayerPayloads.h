// The registered classes of the VideoPlayer namespace.
#pragma once

#include "yelm/spec/VideoPlayer/VideoPlaybackState.h"
#include "yelm/spec/VideoPlayer/VideoPlayerEnums.h"
#include "yelm/spec/VideoPlayer/VideoPlayerNamespace.h"
