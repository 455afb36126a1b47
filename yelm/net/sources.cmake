# yelm/net is part of the yelm_engine target (yelm/core/CMakeLists.txt includes this file).
include(${CMAKE_CURRENT_LIST_DIR}/EndPointHosts.cmake)

set(YELM_NET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CodecUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPointHosts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecureRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecurityUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipUtils.cpp
)

set(YELM_NET_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/CodecUtils_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPoint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecurityUtils_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlUtils_test.cpp
)
