# pelmora_add_module(<target>
#     [SOURCES <file>...]          the module's C++ (none for a module of QML files only)
#     [WIN32_SOURCES <file>...]    plain Win32 parts, compiled only for Windows
#     [PUBLIC <target>...]         what its headers need
#     [PRIVATE <target>...]        what only its sources need
#     [QML_URI <uri> QML_FILES <file>... [QML_DEPENDENCIES <uri>...]])
#
# One module of the layout: the folder of the calling CMakeLists.txt, built as the static library
# <target>. Other modules include its headers as "<folder>/<header>.h" from the folder above it (its
# include root); which modules may include which is the table tests/layering/layers.txt, checked by the
# test `layering`. With QML_URI the library is also that QML module, compiled in and found under
# qrc:/qt/qml (where later Qt versions put every module): a program that shows it links
# <target>plugin and imports it with Q_IMPORT_QML_PLUGIN. The module's tests are tests/<folder>, which
# tests/CMakeLists.txt adds in the order the modules were made, lower modules first.
function(pelmora_add_module target)
    cmake_parse_arguments(ARG "" "QML_URI" "SOURCES;WIN32_SOURCES;PUBLIC;PRIVATE;QML_FILES;QML_DEPENDENCIES"
                          ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pelmora_add_module(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    add_library(${target} STATIC ${ARG_SOURCES})
    if(WIN32 AND ARG_WIN32_SOURCES)
        target_sources(${target} PRIVATE ${ARG_WIN32_SOURCES})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} pelmora_options)

    if(ARG_QML_URI)
        string(REPLACE "." "/" qml_path ${ARG_QML_URI})
        qt_add_qml_module(${target}
            URI ${ARG_QML_URI}
            VERSION 1.0
            RESOURCE_PREFIX /qt/qml
            OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${qml_path}
            DEPENDENCIES QtQuick ${ARG_QML_DEPENDENCIES}
            QML_FILES ${ARG_QML_FILES})
    elseif(ARG_QML_FILES)
        message(FATAL_ERROR "pelmora_add_module(${target}): QML_FILES need a QML_URI")
    endif()

    # For the tests: the module's tests folder, and the list of modules the layering test reads.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set_property(GLOBAL APPEND PROPERTY PELMORA_MODULE_FOLDERS ${folder})
    set_property(GLOBAL APPEND PROPERTY PELMORA_MODULE_TESTS ${name})
endfunction()
