# The browser build's libraries: the same names as Dependencies.cmake gives the desktop build,
# taken from the prefix scripts/web-sysroot.sh builds with Emscripten (CC_WEB_SYSROOT). Only
# what the game links; the save server, the tests and the benchmarks are not built for the web.
set(CC_WEB_SYSROOT "$ENV{CC_WEB_SYSROOT}" CACHE PATH "Prefix of the Emscripten-built libraries")
if(NOT CC_WEB_SYSROOT OR NOT EXISTS "${CC_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "CC_WEB_SYSROOT must name the prefix scripts/web-sysroot.sh built "
                      "(got '${CC_WEB_SYSROOT}'); scripts/build-web.sh sets it")
endif()

function(cc_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${CC_WEB_SYSROOT}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CC_WEB_SYSROOT}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

cc_web_library(ZLIB::ZLIB z)
cc_web_library(SQLite::SQLite3 sqlite3)
cc_web_library(OpenSSL::Crypto crypto)
cc_web_library(OpenSSL::SSL)
cc_web_library(nlohmann_json::nlohmann_json)
cc_web_library(CLI11::CLI11)
cc_web_library(Threads::Threads)
# HTTP goes through the browser's fetch (platform/http/web).
cc_web_library(CURL::libcurl)
cc_web_library(PkgConfig::SDL2 SDL2)
cc_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype z)
cc_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
cc_web_library(PkgConfig::SDL2_IMAGE)
# Fonts come from the page's data package; sound goes through Web Audio.
cc_web_library(PkgConfig::FONTCONFIG)
cc_web_library(PkgConfig::ALSA)
cc_web_library(PkgConfig::TOMLPP)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CC_WEB_SYSROOT}/include;${CC_WEB_SYSROOT}/include/SDL2")
foreach(t PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER)
  set_property(TARGET ${t} APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)
endforeach()
# toml++ as headers only (the desktop links Debian's compiled copy).
set_property(TARGET PkgConfig::TOMLPP PROPERTY INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
