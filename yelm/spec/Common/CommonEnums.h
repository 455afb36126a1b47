// Enumerations shared by several payload namespaces. Four of them belong to the Application, Network, Scene
// and Template namespaces but are used across namespaces, so they are declared here with the Common ones.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Common {

YELM_ENUM(AudioType, audioType, "UNKNOWN", "MUSIC", "NEWS", "RADIO_STATION", "BOOKS", "ANCIENT_POEM",
          "WHITE_NOISE", "VOICE", "JOKE", "TRANSLATION", "TTS", "ALERT_SOUND")
YELM_ENUM(DeviceType, deviceType, "UNKNOWN", "DEVICE_SOUNDBOX", "DEVICE_STORYTELLER", "DEVICE_TV",
          "DEVICE_APPLIANCES", "DEVICE_SMARTHOME", "DEVICE_WEARABLES", "DEVICE_PHONE", "DEVICE_ROBOTS",
          "DEVICE_HEADPHONES", "DEVICE_AUTOMOTIVE", "DEVICE_PC", "DEVICE_TRANSPORTATIONS", "APP_APPLICATION")
YELM_ENUM(Region, region, "MAINLAND", "SINGAPORE")
YELM_ENUM(LoadType, loadType, "REFRESH", "APPEND", "PARTIAL_REFRESH")
YELM_ENUM(Codec, codec, "MP3", "WAV", "OPUS", "OPUS2", "PCM")
YELM_ENUM(TimeFormat, timeFormat, "HOUR_12", "HOUR_24")
YELM_ENUM(VideoMediaType, videoMediaType, "LONG_VIDEO", "SHORT_VIDEO", "STATION", "NEWS", "GAME",
          "OPEN_CLASS", "STATION_VIDEO", "NEWS_VIDEO", "GAME_VIDEO", "OPEN_CLASS_VIDEO")
YELM_ENUM(WeekDay, weekDay, "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY")
YELM_ENUM(ExperimentType, experimentType, "UNKNOWN", "EXPLORE_CARD")

}  // namespace yelm::Common

namespace yelm::Application {

YELM_ENUM(Gender, gender, "UNKNOWN", "MALE", "FEMALE", "CHILD")

}  // namespace yelm::Application

namespace yelm::Network {

// Also the HTTP-DNS cache key of the connection's network type.
YELM_ENUM(NetworkType, networkType, "UNKNOWN", "WIFI", "DATA", "HOTSPOT")

}  // namespace yelm::Network

namespace yelm::Scene {

YELM_ENUM(SceneType, sceneType, "VIDEO", "MUSIC", "STATION", "ZUBO", "VOICE", "TRANSLATION", "CALCULATION",
          "OPEN_PLATFORM", "MULTI_DOMAIN")

}  // namespace yelm::Scene

namespace yelm::Template {

YELM_ENUM(LengthType, lengthType, "LONG", "SHORT")

}  // namespace yelm::Template
