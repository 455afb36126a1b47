# yelm/net is part of the yelm_engine target (yelm/core/CMakeLists.txt includes this file).
include(${CMAKE_CURRENT_LIST_DIR}/EndPointHosts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DefaultRsaKey.cmake)
# The trust store hands libwebsockets' TLS back end its roots: OpenSSL on Linux, mbed TLS on Windows.
if(ORVANE_TLS_BACKEND STREQUAL "openssl")
  find_package(OpenSSL REQUIRED)
  set(YELM_NET_TLS_LIBS OpenSSL::SSL)
  set(YELM_NET_TLS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/TrustStoreOpenSsl.cpp)
else()
  set(YELM_NET_TLS_LIBS)
  set(YELM_NET_TLS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/TrustStoreMbedTls.cpp)
endif()

set(YELM_NET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AnonymousProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AuthProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AuthProviderFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AuthProviderFactoryEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceTokenProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OAuthProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZUBOProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CloudControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPointHosts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Http.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpDns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LiteCryptInterceptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LwsGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LwsSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecureRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecurityUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrustStore.cpp
  ${YELM_NET_TLS_SOURCE}
  ${CMAKE_CURRENT_LIST_DIR}/UrlUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipUtils.cpp
)

set(YELM_NET_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/CodecUtils_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPoint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SecurityUtils_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrustStore_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlUtils_test.cpp
)

# The HTTP client, HTTP-DNS and cloud control against the local test cloud (tools/testcloud).
set(YELM_NET_HTTP_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/CloudControl_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Http_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpDns_test.cpp
)
orvane_add_test(NAME yelm_net_http_test
  SOURCES ${YELM_NET_HTTP_TESTS}
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded testcloud
  TIMEOUT 300)

# Transport encryption, the generic WebSocket client and the hijack probe against the local test cloud.
set(YELM_NET_WEBSOCKET_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/LiteCryptInterceptor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkDetector_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebSocket_test.cpp
)
orvane_add_test(NAME yelm_net_websocket_test
  SOURCES ${YELM_NET_WEBSOCKET_TESTS}
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded testcloud
  TIMEOUT 300)

# The long connection (WsClient) and its pieces.
list(APPEND YELM_NET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConnectionTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InitEventBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PingInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReconnectBackoff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WsClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WsClientEngineImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WsFrameAssembler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WsRefusal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WssMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WsUpgradeRequest.cpp
)
orvane_add_test(NAME yelm_wsclient_unit_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionTrack_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InitEventBuilder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PingInterval_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReconnectBackoff_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WsFrameAssembler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WsRefusal_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WssMode_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WsUpgradeRequest_test.cpp
  LIBS yelm_engine orvane_testcloud_fixture)
# The long connection against the local test cloud.
orvane_add_test(NAME yelm_wsclient_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WsClient_test.cpp
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded testcloud
  TIMEOUT 300)

# The token providers: their rules over a scripted host and token service.
orvane_add_test(NAME yelm_net_auth_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnonymousProvider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AuthProvider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceTokenProvider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OAuthProvider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZUBOProvider_test.cpp
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded)

# The token providers against the token services of the local test cloud (tools/testcloud).
orvane_add_test(NAME yelm_net_auth_cloud_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuthProviderCloud_test.cpp
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded testcloud
  TIMEOUT 300)

# The factory's providers inside a real engine over fake parts (yelm/core/EngineTestDoubles.h).
orvane_add_test(NAME yelm_net_auth_engine_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AuthProviderFactory_test.cpp
  LIBS yelm_engine orvane_testcloud_fixture
  LABELS threaded)
