# The command road: command templates, the message record and the
# conversation layer (response reader, sending, set-up). Plain C++, built
# with or without the GUI.
set(_vrt_conv_sources
  ${CMAKE_CURRENT_LIST_DIR}/cmdtmpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgrec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convsend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convsetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/convsess.cpp
)
# The fuzz build compiles the same sources with instrumentation.
set_property(GLOBAL PROPERTY VRT_CONV_SOURCES ${_vrt_conv_sources})
add_library(vrt_conv STATIC ${_vrt_conv_sources})
target_include_directories(vrt_conv PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vrt_conv PUBLIC vrt_session)
