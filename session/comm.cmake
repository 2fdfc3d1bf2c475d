# Server protocol, client side: verbs and their codec, DES, the session
# layer with its state machine, the TCP/IP transport, sign-on,
# administrative commands and transactions.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
set(_vrt_comm_sources
  ${CMAKE_CURRENT_LIST_DIR}/des.cpp
  ${CMAKE_CURRENT_LIST_DIR}/verb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commwait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commtcp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cucommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cuadmin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cutxn.cpp
)
add_library(vrt_comm STATIC ${_vrt_comm_sources})
target_include_directories(vrt_comm PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_comm PUBLIC vrt_nls vrt_core OpenSSL::Crypto)
target_link_libraries(vrt_session INTERFACE vrt_comm)
# The fuzz programs build their own instrumented copy of these sources.
set_property(GLOBAL PROPERTY VRT_COMM_SOURCES ${_vrt_comm_sources})
