# The default transport public key and its key id: settings of the build, written into a generated header. They
# belong to the cloud that holds the matching private key, so the defaults are empty placeholders: a build for a
# deployment names the cloud's PEM file and key id. With the placeholders a plain-ws attempt cannot wrap its AES key
# until the key service has supplied a key (the attempt that finds none queues the key job).
set(ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE "" CACHE FILEPATH
  "PEM file of the cloud's default RSA-2048 public key for transport encryption (empty: placeholder)")
set(ORVANE_DEFAULT_RSA_KEY_ID "" CACHE STRING "Key id of that public key: 24 base64 characters (empty: placeholder)")

set(ORVANE_DEFAULT_RSA_PUBLIC_KEY_C "")
if(ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE)
  file(READ "${ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE}" _orvane_rsa_pem)
  # Only marker lines and base64 lines: nothing that could break the generated text.
  if(NOT _orvane_rsa_pem MATCHES "^-----BEGIN PUBLIC KEY-----\n[A-Za-z0-9+/=\n]+-----END PUBLIC KEY-----\n$")
    message(FATAL_ERROR "ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE is not one PEM public key with LF line ends")
  endif()
  string(REPLACE "\n" "\\n" ORVANE_DEFAULT_RSA_PUBLIC_KEY_C "${_orvane_rsa_pem}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE}")
endif()
string(LENGTH "${ORVANE_DEFAULT_RSA_KEY_ID}" _orvane_rsa_key_id_length)
if(ORVANE_DEFAULT_RSA_KEY_ID AND
   (NOT _orvane_rsa_key_id_length EQUAL 24 OR NOT ORVANE_DEFAULT_RSA_KEY_ID MATCHES "^[A-Za-z0-9+/]+=*$"))
  message(FATAL_ERROR "ORVANE_DEFAULT_RSA_KEY_ID='${ORVANE_DEFAULT_RSA_KEY_ID}' is not 24 base64 characters")
endif()
if((ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE AND NOT ORVANE_DEFAULT_RSA_KEY_ID) OR
   (ORVANE_DEFAULT_RSA_KEY_ID AND NOT ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE))
  message(FATAL_ERROR "Set ORVANE_DEFAULT_RSA_PUBLIC_KEY_FILE and ORVANE_DEFAULT_RSA_KEY_ID together")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildRsaKey.h.in ${PROJECT_BINARY_DIR}/generated/yelm/net/BuildRsaKey.h @ONLY)
