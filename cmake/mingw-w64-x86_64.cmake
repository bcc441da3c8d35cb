# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers, the posix-thread variant:
# Qt 6 needs std::thread and friends, which the win32-thread variant lacks.
# Used for Tinctor itself (the windows-app preset) and for the Qt it links
# (scripts/build-qt-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TINCTOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TINCTOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TINCTOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TINCTOR_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TINCTOR_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TINCTOR_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW-w64 sysroot and from the prefixes on
# CMAKE_PREFIX_PATH (the cached Qt); programs run during the build are the host's.
# The prefixes on CMAKE_PREFIX_PATH are roots too, or the ONLY modes below would look for
# them under the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${TINCTOR_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
