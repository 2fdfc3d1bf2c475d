# Core support modules of the session library: utilities, memory pools and
# tracked allocation, date and time records, the options record, the gate
# for secrets and the secrets known to the outputs. The system's character
# set is the platform's (vrt_codepage, platform/codepage.cmake).
add_library(vrt_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mempool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secrets.cpp
)
target_include_directories(vrt_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_core PUBLIC vrt_codepage)
target_link_libraries(vrt_session INTERFACE vrt_core)
