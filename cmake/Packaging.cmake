# Installs both libraries, their headers, a CMake package and a pkg-config file.
set(TQ_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tqtools3d)

# The installed library proper finds the platform library beside it, wherever
# the tree is installed; hosts built through pkg-config get a run path to both.
set_target_properties(tqplatform tqtools3d PROPERTIES INSTALL_RPATH "$ORIGIN")
if(TARGET tqgdal)
  set_target_properties(tqgdal PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS tqplatform tqtools3d
  EXPORT tqtools3dTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT tqtools3dTargets
  NAMESPACE tqtools3d::
  DESTINATION ${TQ_CMAKE_INSTALL_DIR})

# The GDAL component: its own export set, loaded only when a host asks for
# COMPONENTS gdal, so hosts without GDAL never need it.
if(TARGET tqgdal)
  install(TARGETS tqgdal
    EXPORT tqtools3dGdalTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT tqtools3dGdalTargets
    NAMESPACE tqtools3d::
    DESTINATION ${TQ_CMAKE_INSTALL_DIR})
endif()

configure_package_config_file(cmake/tqtools3dConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tqtools3dConfig.cmake
  INSTALL_DESTINATION ${TQ_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tqtools3dConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/tqtools3dConfig.cmake
  ${PROJECT_BINARY_DIR}/tqtools3dConfigVersion.cmake
  DESTINATION ${TQ_CMAKE_INSTALL_DIR})

# pkg-config paths relative to the .pc file itself, so the installed tree can
# move and `cmake --install --prefix` gives a usable file.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TQ_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH TQ_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" TQ_PC_UP "${TQ_PC_UP}")
  set(TQ_PC_PREFIX "\${pcfiledir}/${TQ_PC_UP}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TQ_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(TQ_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TQ_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(TQ_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(cmake/tqtools3d.pc.in ${PROJECT_BINARY_DIR}/tqtools3d.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tqtools3d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET tqgdal)
  configure_file(cmake/tqtools3d-gdal.pc.in ${PROJECT_BINARY_DIR}/tqtools3d-gdal.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/tqtools3d-gdal.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
