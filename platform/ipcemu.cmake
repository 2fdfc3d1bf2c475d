# Emulated Windows transports on POSIX (named pipes, NetBIOS, IPX/SPX):
# plain C++, built with or without the GUI. Used by the session library's
# transports (client side) and by the test server (server side).
find_package(Threads REQUIRED)
add_library(vrt_ipcemu STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ipcemu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ipcemu_np.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ipcemu_nb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ipcemu_ipx.cpp
)
target_include_directories(vrt_ipcemu PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_ipcemu PUBLIC Threads::Threads)
