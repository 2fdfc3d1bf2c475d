# The node Properties and Add sheets.
target_sources(vrt_kind_node PRIVATE nodeprop.cpp nodeproppg.cpp nodepropprt.cpp nodepropres.cpp nodeadd.cpp)
