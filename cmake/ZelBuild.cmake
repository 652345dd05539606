# Build settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
if(ZEL_WERROR)
  add_compile_options(-Werror)
endif()
# float-cast-overflow is not part of "undefined" in GCC: a double out of
# range for an int would otherwise convert silently.
set(ZEL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow)
if(ZEL_SANITIZE)
  # GCC gives every one of UBSan's own check records (some 145,000 in the
  # library) an AddressSanitizer red zone and registration: each process then
  # spent a third of its start relocating and registering them. Global
  # variables are therefore left out of AddressSanitizer; heap, stack, leaks
  # and every UBSan check (vptr included, which a trapping UBSan would drop)
  # stay checked.
  add_compile_options(${ZEL_SANITIZER_FLAGS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=asan-globals=0)
  endif()
  add_link_options(${ZEL_SANITIZER_FLAGS})
endif()
# lld links in a third of the time GNU ld takes (Debian package lld). One
# thread a link: the build runs as many links side by side as there are cores.
option(ZEL_LLD "Link with lld when the compiler can" ON)
if(ZEL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld;-Wl,--threads=1" ZEL_HAVE_LLD)
  if(ZEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld -Wl,--threads=1)
  endif()
endif()
# Debug builds with tests check the standard library's preconditions (bounds, non-empty fronts).
if(ZEL_BUILD_TESTS)
  add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
endif()

# Our own targets stay close to Qt 6: no API deprecated before 5.15.
function(zel_target_defaults target)
  target_compile_definitions(${target} PRIVATE QT_DISABLE_DEPRECATED_BEFORE=0x050F00
                                                QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# Strings from 8-bit text only where the code says which encoding: no implicit
# conversions between QString and const char*.
function(zel_target_strict_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# zel_add_platform_library(NAME SOURCES ... [DEPENDS ...])
# One static stand-in library for a sibling, headers under <dir>/include.
# The library's public headers include them, so they are installed and
# exported with it: ZELUtilities becomes ZEL::Utilities.
function(zel_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  string(REGEX REPLACE "^ZEL" "" export_name ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
  add_library(ZEL::${export_name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zel_target_defaults(${name})
  zel_target_strict_strings(${name})
  zel_install_library(${name})
  install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# File names compiled into a target (assertion texts, debug information) are
# relative to the source tree, "GuiApplication/src/engine/...", whatever
# folder it was built in. The compiler sees absolute paths, or with ccache's
# base_dir paths relative to the folder it compiles in (the build folder for
# Ninja, the target's folder for Makefiles). Generated files are named
# relative to the build folder. A debugger finds the sources from the source
# tree (or with "directory" or "set substitute-path").
function(zel_target_relative_file_names target)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(compile_dir ${PROJECT_BINARY_DIR})
  else()
    get_target_property(compile_dir ${target} BINARY_DIR)
  endif()
  file(RELATIVE_PATH relative_source ${compile_dir} ${PROJECT_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" relative_source "${relative_source}")
  # The last map that fits wins: the build folder may lie inside the sources.
  set(prefixes ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  if(relative_source)
    list(PREPEND prefixes ${relative_source})
  endif()
  foreach(prefix IN LISTS prefixes)
    target_compile_options(${target} PRIVATE -fmacro-prefix-map=${prefix}/= -fdebug-prefix-map=${prefix}/=)
  endforeach()
endfunction()

# One library of the installed package. Sanitized libraries need the
# sanitizer runtime in whatever links them, so the installed targets say so.
function(zel_install_library target)
  zel_target_relative_file_names(${target})
  if(ZEL_SANITIZE)
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:${ZEL_SANITIZER_FLAGS}>)
  endif()
  install(TARGETS ${target} EXPORT ZELGuiApplicationTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

