# The settings of a build that is packaged, read first with `cmake -C packaging/PackageBuild.cmake`
# by scripts/package (CPack) and debian/rules (debhelper), so that both make the same packages.
# The compiler and linker flags come from dpkg-buildflags through the environment (CXXFLAGS,
# LDFLAGS). The precompiled headers are left out: GCC writes a random name into the debug
# information of each file that uses one, so no two builds would give the same program.
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "" FORCE)
set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON CACHE BOOL "" FORCE)
set(VOZURIVE_SANITIZE OFF CACHE BOOL "" FORCE)
set(VOZURIVE_BUILD_SERVICE ON CACHE BOOL "" FORCE)
set(VOZURIVE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(VOZURIVE_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
# dpkg-buildflags has the compiler write the source folder as "." (-ffile-prefix-map); the log lines
# find the sources' names below this folder.
set(VOZURIVE_LOG_SOURCE_ROOT "./src" CACHE STRING "" FORCE)
