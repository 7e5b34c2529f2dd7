# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu tool-chain; the tests run
# under qemu-aarch64. The arm64 libraries come from the sysroot that scripts/test-arm64.sh
# unpacks ($CC_ARM64_SYSROOT, by default ~/.cache/comboclimb/arm64-sysroot).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{CC_ARM64_SYSROOT})
  set(CC_ARM64_SYSROOT "$ENV{CC_ARM64_SYSROOT}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(CC_ARM64_SYSROOT "$ENV{XDG_CACHE_HOME}/comboclimb/arm64-sysroot")
else()
  set(CC_ARM64_SYSROOT "$ENV{HOME}/.cache/comboclimb/arm64-sysroot")
endif()
if(NOT EXISTS "${CC_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "No arm64 sysroot at ${CC_ARM64_SYSROOT}: run scripts/test-arm64.sh")
endif()

# Libraries, headers and package files from the sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH "${CC_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${CC_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CC_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CC_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Headers a package keeps in the multiarch folder (openssl/opensslconf.h), after the tool-chain's
# own; the libraries' own dependencies are found at link time through -rpath-link.
set(CMAKE_C_FLAGS_INIT "-idirafter ${CC_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,-rpath-link,${CC_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${CC_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pulseaudio")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

# qemu's -L makes the sysroot the programs' root for the dynamic loader and its libraries.
# By its full path: the server tests start programs through it with execv.
find_program(CC_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CC_QEMU_AARCH64}" -L "${CC_ARM64_SYSROOT}")
