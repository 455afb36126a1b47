// Enumerations of the Video namespace. PageType is also used by the education payloads.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Video {

// No UNKNOWN: any other text is TENCENT_VIDEO.
YELM_ENUM(PlayAppType, playAppType, "TENCENT_VIDEO", "IQIYI", "YOUKU", "MANGGUO_TV", "BILIBILI", "QO_PLAYER",
          "VIPKID", "MAOYAN", "DOUBAN", "SOUHU")
YELM_ENUM(MediaVipType, mediaVipType, "UNKNOWN", "MOVIES", "KIDS", "EDU")
YELM_ENUM(PageType, pageType, "UNKNOWN", "SEARCH_PAGE", "DETAIL_PAGE", "PLAYING_PAGE")

}  // namespace yelm::Video
