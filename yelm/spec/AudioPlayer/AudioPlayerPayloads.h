// The registered classes of the AudioPlayer namespace.
#pragma once

#include "yelm/spec/AudioPlayer/AudioPlayerEnums.h"
#include "yelm/spec/AudioPlayer/AudioPlayerNamespace.h"
#include "yelm/spec/AudioPlayer/PlaybackState.h"
