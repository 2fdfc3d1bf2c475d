# Peripheral modules of the session library: wildcard matching, the
# named-pipe, NetBIOS and IPX/SPX transports and the stored-password service.
add_library(vrt_periph STATIC
  ${CMAKE_CURRENT_LIST_DIR}/matchx.cpp
)
target_include_directories(vrt_periph PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_session INTERFACE vrt_periph)
