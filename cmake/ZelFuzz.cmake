# libFuzzer builds: clang only. Every target is instrumented for coverage and
# checked by AddressSanitizer and UndefinedBehaviorSanitizer, so that the
# fuzzers see into the library and the stand-in engine they drive.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined,float-cast-overflow)
