# The storage pool volumes list window and its dialogs.
target_sources(vrt_kind_pool PRIVATE spvview.cpp spvdlgs.cpp spvlist.cpp spvprop.cpp spvres.cpp)
