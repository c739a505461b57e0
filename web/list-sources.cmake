# Prints the sources the page compiles, one per line, relative to the
# project's root: the sizing core and the pure planning library as
# src/planning/pure-sources.cmake lists them. Run as
#   cmake -P web/list-sources.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../src/core/core-sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../src/planning/pure-sources.cmake)
set(lines "")
foreach(source IN LISTS sizing_sources)
    if(source MATCHES "\\.cpp$")
        string(APPEND lines "src/core/${source}\n")
    endif()
endforeach()
foreach(source IN LISTS planning_pure_sources)
    if(source MATCHES "\\.cpp$")
        string(APPEND lines "src/planning/${source}\n")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${lines}")
