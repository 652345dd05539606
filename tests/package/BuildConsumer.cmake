# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, then checks the
# installed package as an application's developers meet it:
# - the installed library exports none of a list of private names
#   (PRIVATE_NAMES) and holds no path of the source tree (SOURCE_DIR), but
#   for the sanitizers' names of source files in a SANITIZED build;
# - the installed headers are those the build compiled alone
#   (HEADERS_COMPILED_ALONE lists them), and together they compile with
#   QT_NO_KEYWORDS and strict warnings as errors, with CXX_COMPILER;
# - the project in CONSUMER_SOURCE configures, builds and runs against that
#   prefix only, and links every exported class;
# - the example of the README (EXAMPLE_SOURCE) builds, installs into the
#   prefix and runs from there against the stand-in engine (ENGINE_EXE).

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

# configure_project(NAME SOURCE COMPILER): configure and build a project against the prefix.
function(build_project name source compiler)
  set(binary ${WORK_DIR}/${name})
  run_step("Configuring ${name}"
    ${CMAKE_COMMAND} -S ${source} -B ${binary} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
      -DCMAKE_CXX_COMPILER=${compiler}
      -DCMAKE_CXX_COMPILER_LAUNCHER=${COMPILER_LAUNCHER}
      -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_INSTALL_PREFIX=${prefix}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
      -DQt5_DIR=${Qt5_DIR})
  run_step("Building ${name}" ${CMAKE_COMMAND} --build ${binary} --config ${BUILD_TYPE})
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("Installing the package" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${BUILD_TYPE})

# The installed export header knows only the public export.
file(GLOB_RECURSE export_header ${prefix}/include/*/ZELGuiApplicationExport.h)
file(READ ${export_header} text)
if(text MATCHES "TEST_EXPORT")
  message(FATAL_ERROR "The installed ${export_header} defines the test-only export")
endif()

# What the installed library exports.
file(GLOB library ${prefix}/lib*/libZELGuiApplication.so.*.*)
run_step("Listing the exported symbols" nm -DC --defined-only ${library})
set(exported "${step_output}")
foreach(name IN LISTS PRIVATE_NAMES)
  string(REGEX MATCHALL "[^\n]*[^A-Za-z_0-9\n]${name}[^A-Za-z_0-9][^\n]*" found "${exported}")
  if(found)
    list(JOIN found "\n" found)
    message(FATAL_ERROR "The installed library exports the private ${name}:\n${found}")
  endif()
endforeach()

# No path of the machine that built it.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source_dir_pattern "${SOURCE_DIR}")
file(GLOB_RECURSE libraries ${prefix}/lib*/*.so* ${prefix}/lib*/*.a)
foreach(file IN LISTS libraries)
  if(NOT IS_SYMLINK ${file})
    file(STRINGS ${file} paths REGEX "${source_dir_pattern}(/|$)")
    if(SANITIZED)
      # The sanitizers' data name each source file as the compiler was given
      # it, which no prefix map changes (GCC 12). Such a name may follow other
      # printable bytes of the data with no terminator between them. Sources
      # compiled in groups are named by their generated group file (.cxx).
      list(FILTER paths EXCLUDE REGEX "^[^ /]*${source_dir_pattern}/[^ ]+\\.(cpp|cxx|h)$")
      # Clang's type descriptors name a lambda's type by where it is written,
      # "(lambda at FILE:LINE:COLUMN)", with no prefix map either.
      list(TRANSFORM paths REPLACE "\\(lambda at ${source_dir_pattern}/" "(lambda at ")
      list(FILTER paths INCLUDE REGEX "${source_dir_pattern}(/|$)")
    endif()
    if(paths)
      list(REMOVE_DUPLICATES paths)
      list(SUBLIST paths 0 10 paths)
      list(JOIN paths "\n" paths)
      message(FATAL_ERROR "${file} holds paths of the source tree ${SOURCE_DIR}:\n${paths}")
    endif()
  endif()
endforeach()

# The installed headers are the ones the build compiled one by one, as a
# project with QT_NO_KEYWORDS compiles them; together they compile the same way.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/*.h)
list(SORT installed_headers)
file(STRINGS ${HEADERS_COMPILED_ALONE} compiled_alone)
if(NOT installed_headers STREQUAL compiled_alone)
  set(not_compiled ${installed_headers})
  list(REMOVE_ITEM not_compiled ${compiled_alone})
  set(not_installed ${compiled_alone})
  list(REMOVE_ITEM not_installed ${installed_headers})
  message(FATAL_ERROR "The installed headers are not those the build compiled alone "
                      "(${HEADERS_COMPILED_ALONE}).\nInstalled only: ${not_compiled}\nCompiled only: ${not_installed}")
endif()
build_project(headers ${HEADERS_SOURCE} ${CXX_COMPILER})

build_project(consumer ${CONSUMER_SOURCE} ${CXX_COMPILER})
run_step("Running the consumer" ${WORK_DIR}/consumer/zel-consumer)
string(FIND "${step_output}" " from ${prefix}/" found)
if(found EQUAL -1)
  message(FATAL_ERROR "The consumer did not find the installed package:\n${step_output}")
endif()
message(STATUS "${step_output}")

# The README's example, installed beside the library, runs from the prefix.
build_project(example ${EXAMPLE_SOURCE} ${CXX_COMPILER})
run_step("Installing the example" ${CMAKE_COMMAND} --install ${WORK_DIR}/example --config ${BUILD_TYPE})
set(ENV{ZEL_POSTENGINE_EXE} ${ENGINE_EXE})
set(ENV{LD_LIBRARY_PATH} "")
run_step("Running the installed example" ${prefix}/bin/zel-minimal --check)
message(STATUS "${step_output}")
