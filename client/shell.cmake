# The client shell: application start-up, logon dialogs, main frame, the
# component tree and the product-information dialog; and the program
# vrtadm. Needs the window layer.
if(VRT_BUILD_GUI)
  add_library(vrt_client_shell STATIC
    ${CMAKE_CURRENT_LIST_DIR}/about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/comptree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/logon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainfrm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/treesheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vrtapp.cpp
    ${CMAKE_SOURCE_DIR}/resources/dialogs_shell.cpp
  )
  target_include_directories(vrt_client_shell PUBLIC ${CMAKE_SOURCE_DIR})
  # The libraries of the message service, the dialog bases and the list
  # windows are named before their fragments may have been read.
  target_link_libraries(vrt_client_shell PUBLIC vrt_client_list vrt_client_bases vrt_client_msg vrt_conv
                                                vrt_platform)

  add_executable(vrtadm ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(vrtadm PRIVATE vrt_client_shell vrt_kind_admin vrt_kind_node vrt_kind_policy vrt_kind_pool
                                       vrt_kind_sched vrt_kind_server vrt_kind_dblog vrt_kind_srvprop
                                       vrt_kind_csched)
  set_target_properties(vrtadm PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VRT_BIN_DIR})
  # The program reads its message repository from its own folder.
  if(TARGET vrt_messages)
    add_dependencies(vrtadm vrt_messages)
  endif()
endif()
