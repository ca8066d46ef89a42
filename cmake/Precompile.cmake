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
