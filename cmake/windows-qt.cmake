# Where the Qt for Windows lives: scripts/build-qt-windows (make windows-qt) builds it into a
# cache outside the build tree, under a name keyed by its version and options, which the script
# alone computes. Sets
#   TINCTOR_WINDOWS_QT_CACHE   the path the cache has, or will have once built;
#   TINCTOR_WINDOWS_QT_PREFIX  the same path when the cache is complete, empty otherwise.
# The Linux build uses them to build and run the Windows suites. A Windows build with no
# CMAKE_PREFIX_PATH of its own (the windows-app preset) finds Qt there: the toolchain file
# makes the prefixes on CMAKE_PREFIX_PATH roots of its search too.
if(DEFINED TINCTOR_WINDOWS_QT_CACHE)
    return()
endif()
execute_process(
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-windows --print-prefix
    OUTPUT_VARIABLE TINCTOR_WINDOWS_QT_CACHE
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _tinctor_result)
if(NOT _tinctor_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-qt-windows --print-prefix failed: ${_tinctor_result}")
endif()
unset(_tinctor_result)
if(EXISTS ${TINCTOR_WINDOWS_QT_CACHE}/tinctor-qt-complete)
    set(TINCTOR_WINDOWS_QT_PREFIX ${TINCTOR_WINDOWS_QT_CACHE})
else()
    set(TINCTOR_WINDOWS_QT_PREFIX "")
endif()
if(TINCTOR_WINDOWS_QT_PREFIX AND NOT CMAKE_PREFIX_PATH
        AND CMAKE_TOOLCHAIN_FILE MATCHES "mingw-w64")
    set(CMAKE_PREFIX_PATH ${TINCTOR_WINDOWS_QT_PREFIX})
endif()
# The cache appears (or goes) beside the others: look again then.
get_filename_component(_tinctor_cache_root ${TINCTOR_WINDOWS_QT_CACHE} DIRECTORY)
file(MAKE_DIRECTORY ${_tinctor_cache_root})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tinctor_cache_root})
unset(_tinctor_cache_root)
