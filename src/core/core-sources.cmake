# The sizing core's sources, relative to src/core. The top-level
# CMakeLists.txt builds them into the sizing library; web/list-sources.cmake
# prints them for the page's build.
set(sizing_sources sizing.cpp sizing.h sizing_internal.h recording.cpp recording.h)
