# The node Export and Import dialogs.
target_sources(vrt_kind_node PRIVATE nodeexp.cpp)
