# Every dependency is a Debian 12 package (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(LWS IMPORTED_TARGET libwebsockets)
pkg_check_modules(OPUS IMPORTED_TARGET opus)
pkg_check_modules(SYSTEMD IMPORTED_TARGET libsystemd)
find_package(Protobuf)

# mbed TLS 2.28 ships no pkg-config file on Debian 12.
find_library(MBEDCRYPTO_LIB mbedcrypto)
find_library(MBEDX509_LIB mbedx509)
find_library(MBEDTLS_LIB mbedtls)
if(MBEDCRYPTO_LIB AND NOT TARGET orvane::mbedtls)
  add_library(orvane::mbedtls INTERFACE IMPORTED)
  target_link_libraries(orvane::mbedtls INTERFACE ${MBEDTLS_LIB} ${MBEDX509_LIB} ${MBEDCRYPTO_LIB})
endif()
