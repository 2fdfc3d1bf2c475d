# Peripheral modules of the session library: wildcard matching, the
# named-pipe, NetBIOS and IPX/SPX transports (over the platform's emulated
# transports, vrt_ipcemu) and the stored-password service.
add_library(vrt_periph STATIC
  ${CMAKE_CURRENT_LIST_DIR}/matchx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commnp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commnb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commipx.cpp
)
target_include_directories(vrt_periph PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_periph PUBLIC vrt_comm vrt_nls vrt_core vrt_ipcemu)
target_link_libraries(vrt_session INTERFACE vrt_periph)
