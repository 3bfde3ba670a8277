# Driven by CTest. HOST=installed: install, then build and run the consumer
# with find_package and with pkg-config. HOST=subdirectory: configure, build
# and run the add_subdirectory host over the source tree.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_ok what)
  if(NOT last_output MATCHES "consumer ok")
    message(FATAL_ERROR "unexpected output of the ${what}: ${last_output}")
  endif()
endfunction()

if(HOST STREQUAL "subdirectory")
  # No build type given: the host keeps its own (none).
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/host -G ${GENERATOR}
      -DTQTOOLS3D_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/host --parallel 2)
  run(${WORK_DIR}/host/consumer)
  expect_ok("add_subdirectory host")
  return()
endif()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# find_package(tqtools3d CONFIG)
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-consumer
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
run(${WORK_DIR}/cmake-consumer/consumer)
expect_ok("CMake consumer")

# pkg-config
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig:${prefix}/lib/x86_64-linux-gnu/pkgconfig)
run(${PKG_CONFIG} --cflags --libs tqtools3d)
string(STRIP "${last_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX_COMPILER} -std=c++17 ${CONSUMER_DIR}/main.cpp -o ${WORK_DIR}/pkg-consumer ${flags})
# No library path: the pkg-config flags carry the run path.
unset(ENV{LD_LIBRARY_PATH})
run(${WORK_DIR}/pkg-consumer)
expect_ok("pkg-config consumer")

# The GDAL component, when built: find_package(... COMPONENTS gdal) and its pkg-config module.
if(GDAL_CONSUMER_DIR)
  run(${CMAKE_COMMAND} -S ${GDAL_CONSUMER_DIR} -B ${WORK_DIR}/cmake-gdal-consumer
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-gdal-consumer)
  run(${WORK_DIR}/cmake-gdal-consumer/gdal-consumer ${WORK_DIR})
  expect_ok("CMake consumer of the gdal component")

  run(${PKG_CONFIG} --cflags --libs tqtools3d-gdal)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CXX_COMPILER} -std=c++17 ${GDAL_CONSUMER_DIR}/main.cpp -o ${WORK_DIR}/pkg-gdal-consumer ${flags})
  run(${WORK_DIR}/pkg-gdal-consumer ${WORK_DIR})
  expect_ok("pkg-config consumer of the gdal component")
endif()

# The installed program starts from wherever the tree was installed.
if(EXISTS ${prefix}/bin/tqtools3d)
  file(RENAME ${prefix} ${WORK_DIR}/moved)
  run(${WORK_DIR}/moved/bin/tqtools3d --version)
  if(NOT last_output MATCHES "^tqtools3d ")
    message(FATAL_ERROR "unexpected output of the installed program: ${last_output}")
  endif()
endif()
