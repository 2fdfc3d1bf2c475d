# The node storage usage window.
target_sources(vrt_kind_node PRIVATE nodestg.cpp)
