# How everything is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
set(CMAKE_RC_FLAGS --codepage=65001)
set(GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(PYTHON /usr/bin/python3 -B)

# Thin archives only name their objects, so that one changed file does not rewrite a whole library.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

set(options ${SKRIVO2_OPTIMIZATION} -g1 -Wall -Wextra -Wno-missing-field-initializers -Werror -fpch-preprocess
    -Wa,-mbig-obj)
# GCC 12 raises these falsely inside the standard strings and containers once it has inlined them.
list(APPEND options -Wno-array-bounds -Wno-free-nonheap-object -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
     -Wno-maybe-uninitialized)
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 GTEST_HAS_PTHREAD=0)
if(SKRIVO2_CHECKED)
    list(APPEND options -fsanitize=undefined -fno-sanitize=vptr -fsanitize-undefined-trap-on-error)
    add_compile_definitions(_GLIBCXX_ASSERTIONS SKRIVO2_CHECKED)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${options}>")
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/cmake ${GENERATED_DIR})

add_link_options(-B${PROJECT_SOURCE_DIR}/cmake/linker -fno-use-linker-plugin -static)

set(SYSTEM_LIBRARIES comctl32 imm32 msimg32 oledlg shlwapi urlmon version wininet ws2_32 crypt32 secur32 bcrypt)
