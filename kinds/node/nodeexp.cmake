# The node Export and Import dialogs.
target_sources(vrt_kind_node PRIVATE nodeexp.cpp nodeimp.cpp nodeexpres.cpp)
target_link_libraries(vrt_kind_node PUBLIC vrt_client_expimp)
