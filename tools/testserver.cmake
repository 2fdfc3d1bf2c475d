# The test server: speaks the server side of the protocol on loopback from
# a JSON scenario, over TCP/IP and the emulated named pipes, NetBIOS and
# IPX/SPX. Library vrt_testserver for tests that start it
# in-process; program vrttestsrv to run it on its own.
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
add_library(vrt_testserver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testserver/scenario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testserver/respstream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testserver/transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testserver/transport_ipcemu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testserver/server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testserver/handler.cpp
)
target_include_directories(vrt_testserver PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_testserver PUBLIC vrt_comm vrt_ipcemu nlohmann_json::nlohmann_json Threads::Threads)
# Where the scenarios live, for tests and the run script.
target_compile_definitions(vrt_testserver PUBLIC
  VRT_TESTSERVER_SCENARIOS="${CMAKE_CURRENT_LIST_DIR}/testserver/scenarios")

add_executable(vrttestsrv ${CMAKE_CURRENT_LIST_DIR}/testserver/main.cpp)
target_link_libraries(vrttestsrv PRIVATE vrt_testserver)
