# The administrators' Export and Import dialogs.
target_sources(vrt_kind_admin PRIVATE admexp.cpp admimp.cpp admexpres.cpp)
target_link_libraries(vrt_kind_admin PUBLIC vrt_client_expimp)
