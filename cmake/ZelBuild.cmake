# Build settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
if(ZEL_WERROR)
  add_compile_options(-Werror)
endif()
if(ZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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
function(zel_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zel_target_defaults(${name})
  zel_target_strict_strings(${name})
endfunction()
