# Every dependency is a Debian 12 package (scripts/setup installs them). The Windows build finds the same ones,
# built from Debian's sources by scripts/windows-deps, in ORVANE_WINDOWS_PREFIX (see cmake/mingw-w64-x86_64.cmake).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(LWS IMPORTED_TARGET libwebsockets)
pkg_check_modules(OPUS IMPORTED_TARGET opus)
pkg_check_modules(SYSTEMD IMPORTED_TARGET libsystemd)
if(WIN32)
  # Only the lite runtime is built for Windows; the host's protoc generates the code.
  find_library(Protobuf_LIBRARY NAMES protobuf-lite libprotobuf-lite)
  set(Protobuf_LITE_LIBRARY ${Protobuf_LIBRARY} CACHE FILEPATH "")
endif()
find_package(Protobuf)

# mbed TLS 2.28 ships no pkg-config file on Debian 12.
find_library(MBEDCRYPTO_LIB mbedcrypto)
find_library(MBEDX509_LIB mbedx509)
find_library(MBEDTLS_LIB mbedtls)
if(MBEDCRYPTO_LIB AND NOT TARGET orvane::mbedtls)
  add_library(orvane::mbedtls INTERFACE IMPORTED)
  target_link_libraries(orvane::mbedtls INTERFACE ${MBEDTLS_LIB} ${MBEDX509_LIB} ${MBEDCRYPTO_LIB})
endif()

# The TLS library under libwebsockets, and so under the engine's trust store: OpenSSL on Linux (Debian's
# libwebsockets), mbed TLS on Windows.
if(WIN32)
  set(ORVANE_TLS_BACKEND mbedtls)
  # What the engine calls directly besides the library's own dependencies (inet_pton, the system's randomness).
  set(ORVANE_SYSTEM_LIBS ws2_32 bcrypt)
else()
  set(ORVANE_TLS_BACKEND openssl)
  set(ORVANE_SYSTEM_LIBS)
endif()
