# Build settings shared by every target of the project.

add_compile_options(-Wall -Wextra)
if(ZEL_WERROR)
  add_compile_options(-Werror)
endif()
if(ZEL_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC: a double out of
  # range for an int would otherwise convert silently.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Our own targets stay close to Qt 6: no API deprecated before 5.15.
function(zel_target_defaults target)
  target_compile_definitions(${target} PRIVATE QT_DISABLE_DEPRECATED_BEFORE=0x050F00
                                                QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# zel_add_platform_library(NAME SOURCES ... [DEPENDS ...])
# One static stand-in library for a sibling, headers under <dir>/include.
function(zel_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zel_target_defaults(${name})
endfunction()
