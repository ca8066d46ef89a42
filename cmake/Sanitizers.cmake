# The test build runs under AddressSanitizer and UndefinedBehaviorSanitizer.
if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined)
endif()
# qv_address_sanitizer_only(<target>...): the targets' own files are checked by
# AddressSanitizer alone. For the tests and the tools that write their fixtures: the
# undefined-behaviour checks of their assertion macros and of the writer's large records
# made up a third of their compile, and the runtime and game code they drive keep both.
function(qv_address_sanitizer_only)
  if(QV_SANITIZE)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE -fno-sanitize=undefined,float-cast-overflow)
    endforeach()
  endif()
endfunction()
# The threaded cases of the pools and reference counts also run under ThreadSanitizer.
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(QV_FUZZ AND QV_FUZZ_INSTRUMENT)
  # Every object is instrumented for coverage; only fuzz targets link the fuzzer's main.
  # scripts/test builds the targets uninstrumented, in half the time: it only checks that
  # they build with clang.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# qv_sanitized_speed(<target>): the runtime and the game are compiled with -Og in the test
# build, the sanitizers' checks all kept. Unoptimised, the recorded runs and the level tests
# spent twice as long in the runtime's and the game's own small functions as they do now.
# Line tables (-g1) are enough for the sanitizers' reports; full debug information at -Og
# would cost half again as much compile.
function(qv_sanitized_speed target)
  if(QV_SANITIZE)
    target_compile_options(${target} PRIVATE -Og -g1)
  endif()
endfunction()
