# The server window (held by the component tree), its device configuration
# backup and the server export and import dialogs.
if(VRT_BUILD_GUI)
  add_library(vrt_kind_srvprop STATIC
    ${CMAKE_CURRENT_LIST_DIR}/srvprop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/srvexp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/srvpropres.cpp
  )
  target_include_directories(vrt_kind_srvprop PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(vrt_kind_srvprop PUBLIC vrt_client_shell vrt_client_expimp vrt_client_list vrt_client_bases
                                                vrt_client_msg vrt_conv vrt_platform)
endif()
