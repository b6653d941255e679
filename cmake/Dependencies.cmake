# Every library comes from Debian packages that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship no CMake or pkg-config files on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(Recast::Recast INTERFACE IMPORTED)
set_target_properties(Recast::Recast PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${RECAST_DetourCrowd_LIBRARY};${RECAST_Detour_LIBRARY};${RECAST_Recast_LIBRARY}")

if(QORVEX_DESKTOP)
  find_package(SDL2 REQUIRED)
  # libGLESv2 also serves OpenGL ES 3.0 (headers in GLES3/).
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  find_package(Freetype REQUIRED)
  find_package(OpenAL REQUIRED)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  if(NOT TARGET OpenAL::OpenAL)
    add_library(OpenAL::OpenAL INTERFACE IMPORTED)
    set_target_properties(OpenAL::OpenAL PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${OPENAL_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "${OPENAL_LIBRARY}")
  endif()
endif()
find_package(CURL REQUIRED)
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
