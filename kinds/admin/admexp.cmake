# The administrators' Export and Import dialogs.
target_sources(vrt_kind_admin PRIVATE admexp.cpp)
