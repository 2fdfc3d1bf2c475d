# The node Properties and Add sheets.
target_sources(vrt_kind_node PRIVATE nodeprop.cpp)
