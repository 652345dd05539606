# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, then configures,
# builds and runs the project in CONSUMER_SOURCE against that prefix only.

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

run_step("Installing the package" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${BUILD_TYPE})
run_step("Configuring the consumer"
  ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${consumer_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DQt5_DIR=${Qt5_DIR})
run_step("Building the consumer" ${CMAKE_COMMAND} --build ${consumer_build} --config ${BUILD_TYPE})
run_step("Running the consumer" ${consumer_build}/zel-consumer)
string(FIND "${step_output}" " from ${prefix}/" found)
if(found EQUAL -1)
  message(FATAL_ERROR "The consumer did not find the installed package:\n${step_output}")
endif()
message(STATUS "${step_output}")
