# The Qt application: the style module corvane.style (style/), the application
# module corvane (app/ with the QML of qml/), and the program. Included from the
# top folder, so that qml/, style/, icons/ and i18n/ keep their paths inside the
# modules' resources.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network Qml Quick QuickControls2 Svg Test
             QuickTest LinguistTools)
set(CMAKE_AUTOMOC ON)

# A QML file that starts with "pragma Singleton" is registered as one.
function(corvane_mark_singletons)
  foreach(file ${ARGN})
    file(STRINGS ${CMAKE_SOURCE_DIR}/${file} pragma REGEX "^pragma Singleton")
    if(pragma)
      set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
endfunction()

# The QML compiler reports a failed import, and every binding it therefore
# leaves to the interpreter, only in its log: run it through a check that
# prints its warnings and fails on a failed import of our own modules.
get_target_property(corvane_real_qmlcachegen Qt6::qmlcachegen LOCATION)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tools/qmlcachegen-check CONTENT
     "#!/bin/sh\nexec sh '${CMAKE_SOURCE_DIR}/tools/qmlcachegen-check.sh' '${corvane_real_qmlcachegen}' \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/tools/qmlcachegen-check
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(corvane_check_qml_compiler target)
  set_target_properties(${target} PROPERTIES
    QT_QMLCACHEGEN_EXECUTABLE ${CMAKE_BINARY_DIR}/tools/qmlcachegen-check)
endfunction()

# --- corvane.style: the theme, the painted items and the styled controls.
file(GLOB style_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} style/*.cpp style/*.h)
file(GLOB style_qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} style/*.qml)
foreach(file ${style_qml})
  get_filename_component(name ${file} NAME)
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
endforeach()
corvane_mark_singletons(${style_qml})
qt_add_library(corvane_style STATIC ${style_sources})
target_include_directories(corvane_style PUBLIC ${CMAKE_SOURCE_DIR})
# The generated type registration includes each header by its bare file name.
target_include_directories(corvane_style PRIVATE ${CMAKE_SOURCE_DIR}/style)
target_link_libraries(corvane_style PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
corvane_check_qml_compiler(corvane_style)
qt_add_qml_module(corvane_style
  URI corvane.style
  VERSION 254.0
  RESOURCE_PREFIX /qt/qml
  PLUGIN_TARGET corvane_styleplugin
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/corvane/style
  CLASS_NAME corvane_stylePlugin
  # The pages import no Qt Quick Controls of their own: Fusion's types and the
  # Overlay attached type (in Controls.impl) reach them through this module.
  IMPORTS QtQuick.Controls.Fusion QtQuick.Controls.impl
  DEPENDENCIES QtQuick
  QML_FILES ${style_qml})

# --- corvane: the application core, every tool's view models and the pages.
file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} app/*.cpp app/*.h)
list(FILTER app_sources EXCLUDE REGEX "^app/((main|qml_plugins|tools)\\.cpp|launcher/.*)$")
file(GLOB app_qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} qml/*.qml qml/*.js)
file(GLOB_RECURSE app_resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     icons/*.svg icons/*.png)
corvane_mark_singletons(${app_qml})
qt_add_library(corvane_app STATIC ${app_sources})
target_include_directories(corvane_app PUBLIC ${CMAKE_SOURCE_DIR})
# The generated type registration includes each header by its bare file name.
set(app_header_dirs "")
foreach(file ${app_sources})
  get_filename_component(dir ${file} DIRECTORY)
  list(APPEND app_header_dirs ${CMAKE_SOURCE_DIR}/${dir})
endforeach()
list(REMOVE_DUPLICATES app_header_dirs)
target_include_directories(corvane_app PRIVATE ${app_header_dirs})
target_link_libraries(corvane_app PUBLIC corvane_engine corvane_style Qt6::Core Qt6::Gui
                      Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Svg)
target_compile_definitions(corvane_app PUBLIC
  CORVANE_VERSION="${PROJECT_VERSION}"
  CORVANE_UPDATE_FEED_URL="${CORVANE_UPDATE_FEED_URL}")
corvane_check_qml_compiler(corvane_app)
qt_add_qml_module(corvane_app
  URI corvane
  VERSION 254.0
  RESOURCE_PREFIX /qt/qml
  PLUGIN_TARGET corvaneplugin
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/corvane
  CLASS_NAME corvanePlugin
  # The pages import corvane.style: the compiler finds it beside this module.
  IMPORT_PATH ${CMAKE_BINARY_DIR}/qml
  DEPENDENCIES QtQuick
  QML_FILES ${app_qml}
  RESOURCES ${app_resources})

# Artwork of the first window prerendered at the sizes it is drawn in, at
# scales 1 and 2 (Qt picks the @2x file by itself): the start page's tool
# icons and the wordmarks. Other sizes and scales draw the SVG.
add_executable(corvane_render_artwork tools/render_artwork.cpp)
target_link_libraries(corvane_render_artwork PRIVATE Qt6::Gui)
set(prerendered "")
function(corvane_prerender svg height)
  get_filename_component(dir ${svg} DIRECTORY)
  get_filename_component(stem ${svg} NAME_WE)
  foreach(scale 1 2)
    set(suffix "")
    if(scale EQUAL 2)
      set(suffix "@2x")
    endif()
    set(name ${dir}/${stem}-${height}${suffix}.png)
    set(out ${CMAKE_BINARY_DIR}/prerendered/${name})
    math(EXPR pixels "${height} * ${scale}")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/prerendered/${dir}
      COMMAND corvane_render_artwork ${CMAKE_SOURCE_DIR}/${svg} ${out} ${pixels}
      DEPENDS corvane_render_artwork ${CMAKE_SOURCE_DIR}/${svg} VERBATIM)
    set_source_files_properties(${out} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS ${name})
    list(APPEND prerendered ${out})
  endforeach()
  set(prerendered ${prerendered} PARENT_SCOPE)
endfunction()
file(GLOB start_icons CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} icons/tools/24/*.svg)
foreach(svg ${start_icons})
  corvane_prerender(${svg} 24)
  corvane_prerender(${svg} 48)
endforeach()
foreach(height 14 36 48)
  corvane_prerender(icons/brand/corvane-wordmark-${height}.svg ${height})
endforeach()
qt_add_resources(corvane_app corvane_prerendered PREFIX /qt/qml/corvane FILES ${prerendered})

# The QML compiler's C++ for a page spends more than half its compile time on
# the same Qt headers: they are precompiled once for the generated sources of
# both modules, and the hand-written ones go without.
foreach(target corvane_app corvane_style)
  target_precompile_headers(${target} PRIVATE
    <cmath> <limits> <type_traits> <QtCore/qdatetime.h> <QtCore/qobject.h> <QtCore/qstring.h>
    <QtCore/qstringlist.h> <QtCore/qurl.h> <QtCore/qvariant.h> <QtQml/qjsengine.h>
    <QtQml/qjsprimitivevalue.h> <QtQml/qjsvalue.h> <QtQml/qqmlcomponent.h>
    <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h> <QtQml/qqmlprivate.h>)
endforeach()
set_source_files_properties(${app_sources} ${style_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

file(GLOB translations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/i18n/*.ts)
if(translations)
  set_source_files_properties(${translations} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/i18n)
  # lupdate reads relative source paths from this file's folder: give it the
  # sources of both modules with their full paths.
  set(lupdate_sources ${app_sources} app/tools.cpp ${app_qml} ${style_sources} ${style_qml})
  list(TRANSFORM lupdate_sources PREPEND ${CMAKE_SOURCE_DIR}/)
  # The resource alias keeps the i18n/ folder, so the prefix is the root: :/i18n/X.qm.
  qt_add_translations(corvane_app TS_FILES ${translations} RESOURCE_PREFIX /
                      SOURCES ${lupdate_sources} LUPDATE_OPTIONS -no-obsolete)
endif()

# Both modules are linked in as static plugins; this object imports them and
# fills the table of tools (app/tools.cpp), so every program that shows QML
# links it: the application directly, the tests and benchmarks inside
# corvane_shared.
add_library(corvane_qml_plugins OBJECT app/qml_plugins.cpp app/tools.cpp)
target_link_libraries(corvane_qml_plugins PUBLIC corvane_app corvaneplugin corvane_styleplugin)

# The program links only what its command line and the single-instance
# hand-over need; once it has become the instance it loads the rest, the
# windows with both QML modules, from lib/corvane beside its bin folder (the
# build tree: app/ and lib/corvane/ side by side).
qt_add_library(corvane_instance MODULE app/main.cpp)
target_link_libraries(corvane_instance PRIVATE corvane_qml_plugins corvane_app)
# Only the entry is exported: the rest binds inside the library when it is
# linked, which keeps the relocations of its loading few.
target_link_options(corvane_instance PRIVATE
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/app/launcher/instance.map -Wl,--no-undefined)
set_target_properties(corvane_instance PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/corvane
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/launcher/instance.map)

# The program's command table: the tools' commands, written at build time by a
# program that links them all (through the test library), read by the program.
add_executable(corvane_dump_command_rows app/launcher/dump_command_rows.cpp
               app/launcher/command_rows.cpp)
target_link_libraries(corvane_dump_command_rows PRIVATE corvane_shared)
set(corvane_command_rows ${CMAKE_BINARY_DIR}/generated/corvane_command_rows.cpp)
add_custom_command(OUTPUT ${corvane_command_rows}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:corvane_dump_command_rows> ${corvane_command_rows}
  DEPENDS corvane_dump_command_rows corvane_shared VERBATIM)

# What the program itself compiles of the application core: Qt Core, and Qt
# Qml's headers only (the core's headers name its macros).
add_library(corvane_launch STATIC
  app/core/command_line.cpp app/core/command_table.cpp app/core/help_output.cpp
  app/core/visible_text.cpp app/core/single_instance.cpp app/core/common_name_text.cpp
  app/launcher/command_rows.cpp app/launcher/launcher_rows.cpp ${corvane_command_rows})
target_include_directories(corvane_launch PUBLIC ${CMAKE_SOURCE_DIR}
  $<TARGET_PROPERTY:Qt6::Qml,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(corvane_launch PUBLIC Qt6::Core corvane_proto ${CMAKE_DL_LIBS})
target_compile_definitions(corvane_launch PUBLIC CORVANE_VERSION="${PROJECT_VERSION}")

qt_add_executable(corvane app/launcher/main.cpp)
target_link_libraries(corvane PRIVATE corvane_launch)
set_target_properties(corvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
add_dependencies(corvane corvane_instance)
