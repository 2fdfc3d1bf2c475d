# Peripheral modules of the session library: wildcard matching, the
# named-pipe, NetBIOS and IPX/SPX transports (over the platform's emulated
# transports, vrt_ipcemu) and the stored-password service.
add_library(vrt_periph STATIC
  ${CMAKE_CURRENT_LIST_DIR}/matchx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commnp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commnb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commipx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pwstore.cpp
)
target_include_directories(vrt_periph PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_periph PUBLIC vrt_comm vrt_nls vrt_core vrt_ipcemu)
# The stored-password service keeps its values in the settings store.
target_link_libraries(vrt_periph PUBLIC $<TARGET_NAME_IF_EXISTS:vrt_platform_sys>)
target_link_libraries(vrt_session INTERFACE vrt_periph)
