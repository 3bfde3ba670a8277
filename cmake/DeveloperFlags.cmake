# Warning and sanitizer flags for our own targets only. They travel on an
# INTERFACE target linked through $<BUILD_INTERFACE:...>, so hosts that link
# the installed libraries never inherit them.
add_library(tqtools3d_developer_flags INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(tqtools3d_developer_flags INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2
    -Wconversion -Wsign-conversion -pedantic)
  if(TQTOOLS3D_WERROR)
    target_compile_options(tqtools3d_developer_flags INTERFACE -Werror)
  endif()
endif()

if(TQTOOLS3D_SANITIZE)
  set(_tq_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(tqtools3d_developer_flags INTERFACE ${_tq_sanitize_flags})
  target_link_options(tqtools3d_developer_flags INTERFACE ${_tq_sanitize_flags})
endif()
