# What the export and import dialogs of the object kinds share: the
# device-class list, pieces of name lists, measured commands, the notice of
# started processes. Needs the GUI (the message service).
if(VRT_BUILD_GUI)
  add_library(vrt_client_expimp STATIC
    ${CMAKE_CURRENT_LIST_DIR}/expimp.cpp
  )
  target_include_directories(vrt_client_expimp PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_client_expimp PUBLIC vrt_client_bases vrt_client_msg vrt_conv vrt_platform)
endif()
