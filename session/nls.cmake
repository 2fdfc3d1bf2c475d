# Message repository reader, message formatting and national formats, the
# error log and the trace.
add_library(vrt_nls STATIC
  ${CMAKE_CURRENT_LIST_DIR}/nlsrepo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nlmsg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errlog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracefile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/traceinstr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tracecons.cpp)
target_include_directories(vrt_nls PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_nls PUBLIC vrt_core)
target_link_libraries(vrt_session INTERFACE vrt_nls)
