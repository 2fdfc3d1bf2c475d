# The node storage usage window (its query uses the shared name-list pieces).
target_sources(vrt_kind_node PRIVATE nodestg.cpp nodestgres.cpp)
target_link_libraries(vrt_kind_node PUBLIC vrt_client_expimp)
