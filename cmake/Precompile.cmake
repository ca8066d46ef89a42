# qv_precompile_headers(<target> <header>...): the headers are parsed once into a precompiled
# header that every file of the target starts from. With ccache, -fpch-preprocess keeps the
# header's name in the preprocessed text that ccache hashes (the launcher's sloppiness terms
# are set in CMakeLists.txt); without it the flag changes nothing.
function(qv_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# qv_precompile_fuzz_headers(<target> [<target with them>]): the headers most fuzz targets
# include, whose parsing is most of a fuzz target's compile, parsed once; a target named
# second lends its precompiled header to the first (the fuzz binaries share one).
function(qv_precompile_fuzz_headers target)
  if(ARGC GREATER 1)
    target_precompile_headers(${target} REUSE_FROM ${ARGV1})
    if(CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
    return()
  endif()
  set(root ${PROJECT_SOURCE_DIR})
  qv_precompile_headers(${target} <cstdint> <cstdlib> <cstring> <filesystem> <string> <vector>
    ${root}/Platform/MemoryManager.h ${root}/Files/Debug/Console.h ${root}/Files/Debug/Error.h
    ${root}/Files/Code/Value.h ${root}/Files/Code/Function.h ${root}/Files/Buffer/Buffer.h
    ${root}/Files/Graphics/Texture.h ${root}/Files/Object/Instance.h ${root}/Files/Room/RoomTable.h
    ${root}/Files/Runner/GameFile.h ${root}/Files/Support/DataStructures.h ${root}/tools/datafile/DataFile.h)
endfunction()
