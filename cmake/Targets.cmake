# The kinds of target that the folders declare.

file(CONFIGURE OUTPUT ${GENERATED_DIR}/Precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${GENERATED_DIR}/Precompiled.cpp)
target_precompile_headers(precompiled PRIVATE <Precompiled.h>)

function(use_precompiled_header target)
    target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()

# ship_without_debug_info(TARGET)
# The binary that users install carries no debug sections. They are kept beside it as TARGET_FILE.debug, which the
# binary names in its debug link and matches by its build id, so that a crash address can still be read.
function(ship_without_debug_info target)
    set(binary $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${binary} ${binary}.debug
                       COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${binary}.debug ${binary}
                       VERBATIM)
endfunction()

# add_folder_library(NAME [FOLDERS sub...] [EXCEPT file...] [LINKS library...])
# A static library of all the sources below the current folder, or below the given subfolders.
function(add_folder_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCEPT;LINKS" ${ARGN})
    set(patterns *.cpp)
    if(ARG_FOLDERS)
        list(TRANSFORM ARG_FOLDERS APPEND /*.cpp OUTPUT_VARIABLE patterns)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${patterns})
    foreach(exception ${ARG_EXCEPT})
        list(FILTER sources EXCLUDE REGEX "^${exception}")
    endforeach()
    add_library(${name} STATIC ${sources} ${GENERATED_DIR}/Precompiled.cpp)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    use_precompiled_header(${name})
endfunction()

# The editor's folders call one another, so they are linked together, as the target "editor".
function(add_editor_library name)
    add_folder_library(${name} ${ARGN})
    target_link_libraries(${name} PUBLIC framework)
    target_link_libraries(editor INTERFACE ${name})
endfunction()

# add_bilingual_resources(NAME script...)
# An object library that holds the resource scripts once for each language, with T(english, korean) choosing the text.
function(add_bilingual_resources name)
    list(TRANSFORM ARGN REPLACE "(.+)" "#include \"\\1\"" OUTPUT_VARIABLE includes)
    list(JOIN includes "\n" RESOURCE_SCRIPTS)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Bilingual.rc.in ${GENERATED_DIR}/${name}.rc)
    file(GLOB ids CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/ids/*.h)
    get_property(art GLOBAL PROPERTY ART_STAMPS)
    add_library(${name} OBJECT ${GENERATED_DIR}/${name}.rc)
    add_dependencies(${name} art)
    set_source_files_properties(${GENERATED_DIR}/${name}.rc PROPERTIES OBJECT_DEPENDS "${ARGN};${ids};${art}")
endfunction()

# add_folder_tests([LINKS library...] [NEEDS target...])
# The test program of the current folder: tests/filters/word gives filters_word_tests.
function(add_folder_tests)
    cmake_parse_arguments(ARG "" "" "LINKS;NEEDS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE / _ name ${folder}_tests)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.rc)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_main test_support ${ARG_LINKS})
    use_precompiled_header(${name})
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
    add_dependencies(tests ${name})
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/dev wine $<TARGET_FILE:${name}> --gtest_brief=1
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

function(add_editor_tests)
    add_folder_tests(LINKS editor editor_resources control_resources test_manifest ${ARGN})
endfunction()
