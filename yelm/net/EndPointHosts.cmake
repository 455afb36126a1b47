# Endpoint hosts: settings of the build, written into a generated header. The defaults are placeholders under the
# reserved domain "example"; a deployment sets the real hosts. The staging cloud-control host is an address to which
# the code adds the port 11999.
set(_orvane_hosts
  ACCOUNT                "account.cloud.example"              "Production account host (token and key services)"
  ACCOUNT_STAGING        "account.staging.cloud.example"      "Staging account host"
  OAUTH_ACCOUNT          "oauth.cloud.example"                "OAuth account host"
  OAUTH_PREVIEW          "oauth.preview.cloud.example"        "OAuth preview host (staging environment)"
  CLOUD_CONTROL          "control.cloud.example"              "Production cloud-control host"
  CLOUD_CONTROL_PREVIEW  "control.preview.cloud.example"      "Preview cloud-control host"
  CLOUD_CONTROL_STAGING  "10.0.0.1"                           "Staging cloud-control address (port 11999 is added)"
  TRACKER                "tracker.cloud.example"              "Production tracker host"
  TRACKER_PREVIEW        "tracker.preview.cloud.example"      "Preview tracker host"
  TRACKER_STAGING        "tracker.staging.cloud.example"      "Staging tracker host"
  ACCESS                 "access.cloud.example"               "Production access host (plain-ws long connection)"
  ACCESS_ABROAD          "access.abroad.cloud.example"        "Abroad access host"
  ACCESS_PREVIEW         "access.preview.cloud.example"       "Preview access host"
  ACCESS_PREVIEW4TEST    "access.preview4test.cloud.example"  "Preview4test access host"
  ACCESS_STAGING         "access.staging.cloud.example"       "Staging access host"
  SPEECH                 "speech.cloud.example"               "Production speech host (wss long connection)"
  SPEECH_ABROAD          "speech.abroad.cloud.example"        "Abroad speech host"
  SPEECH_PREVIEW         "speech.preview.cloud.example"       "Preview speech host"
  SPEECH_PREVIEW4TEST    "speech.preview4test.cloud.example"  "Preview4test speech host"
  SPEECH_STAGING         "speech.staging.cloud.example"       "Staging speech host (served over plain ws)"
  HTTP_DNS               "dns.cloud.example"                  "HTTP-DNS resolver host"
)
list(LENGTH _orvane_hosts _n)
math(EXPR _last "${_n} - 1")
foreach(_i RANGE 0 ${_last} 3)
  math(EXPR _d "${_i} + 1")
  math(EXPR _h "${_i} + 2")
  list(GET _orvane_hosts ${_i} _name)
  list(GET _orvane_hosts ${_d} _default)
  list(GET _orvane_hosts ${_h} _help)
  set(ORVANE_HOST_${_name} "${_default}" CACHE STRING "${_help}")
  # A host is a name, an address or "[v6]", optionally with ":port": nothing that could break the generated text.
  if(NOT ORVANE_HOST_${_name} MATCHES "^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(:[0-9]+)?$")
    message(FATAL_ERROR "ORVANE_HOST_${_name}='${ORVANE_HOST_${_name}}' is not a host name or address")
  endif()
endforeach()
if(ORVANE_HOST_CLOUD_CONTROL_STAGING MATCHES ":[0-9]+$")
  message(FATAL_ERROR "ORVANE_HOST_CLOUD_CONTROL_STAGING takes an address without a port: 11999 is added")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildHosts.h.in ${PROJECT_BINARY_DIR}/generated/yelm/net/BuildHosts.h @ONLY)
