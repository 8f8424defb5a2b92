# The install tree (`cmake --install build --prefix P`) and its mirror in the
# build tree: P/bin/corvane beside P/share with the licence notices, the
# README, the desktop entry and the icons. The program finds its notices and
# README at <bin>/../share, so build/share beside build/app holds the same
# files and a plain build links to them too.

# The Help entry opens this address; empty (the default) opens the README.
set(CORVANE_HELP_URL "" CACHE STRING "URL of the help pages; empty opens the README beside the program")
set_property(SOURCE app/core/app_info.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             CORVANE_HELP_URL="${CORVANE_HELP_URL}")

file(GLOB corvane_license_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/licenses/*)
set(corvane_readme ${CMAKE_SOURCE_DIR}/README.md)

# The build tree's share/: copied whenever a source file changes.
set(corvane_build_licenses ${CMAKE_BINARY_DIR}/share/corvane/licenses)
set(corvane_build_doc ${CMAKE_BINARY_DIR}/share/doc/corvane)
set(corvane_build_share_files ${corvane_build_doc}/README.md)
foreach(file ${corvane_license_files})
  get_filename_component(name ${file} NAME)
  list(APPEND corvane_build_share_files ${corvane_build_licenses}/${name})
endforeach()
add_custom_command(
  OUTPUT ${corvane_build_share_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${corvane_build_licenses} ${corvane_build_doc}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${corvane_license_files} ${corvane_build_licenses}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${corvane_readme} ${corvane_build_doc}
  DEPENDS ${corvane_license_files} ${corvane_readme}
  COMMENT "Copying the licence notices and the README into the build tree's share folder")
add_custom_target(corvane_share ALL DEPENDS ${corvane_build_share_files})
add_dependencies(corvane corvane_share)

# Fixed folder names rather than GNUInstallDirs: the program looks for
# <bin>/../share, which another layout would break.
install(TARGETS corvane RUNTIME DESTINATION bin)
# The instance's library, where the program looks for it: <bin>/../lib/corvane.
install(TARGETS corvane_instance LIBRARY DESTINATION lib/corvane)
install(FILES ${corvane_license_files} DESTINATION share/corvane/licenses)
install(FILES ${corvane_readme} DESTINATION share/doc/corvane)
install(FILES ${CMAKE_SOURCE_DIR}/share/corvane.desktop DESTINATION share/applications)
# The icon theme's sizes (48x48 at least), as the window carries them.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/icons/brand/corvane-app-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME corvane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/icons/brand/corvane-app.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME corvane.svg)

# Installs into a scratch prefix and checks the tree (tests/install/).
add_test(NAME install.tree
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_tree.sh ${CMAKE_COMMAND}
                 ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(install.tree PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
