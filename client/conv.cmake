# The command road: command templates, the message record and the
# conversation layer (response reader, sending, set-up). Plain C++, built
# with or without the GUI.
add_library(vrt_conv STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cmdtmpl.cpp
)
target_include_directories(vrt_conv PUBLIC ${CMAKE_SOURCE_DIR})
