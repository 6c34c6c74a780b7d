# The profile (INI) files: reading, writing and the whole-file writer under
# them. Plain C++ and POSIX, no Qt: the program, the renderer and the fuzz
# target link the same library. rulivane_profile_library(<name>) defines it
# under that name (the fuzz build makes its own, instrumented copy).
set(RULIVANE_PROFILE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(rulivane_profile_library name)
    get_filename_component(root ${RULIVANE_PROFILE_DIR}/../.. ABSOLUTE)
    file(GLOB sources CONFIGURE_DEPENDS ${RULIVANE_PROFILE_DIR}/profile_*.cpp
        ${RULIVANE_PROFILE_DIR}/profile_*.h)
    add_library(${name} STATIC ${sources}
        ${RULIVANE_PROFILE_DIR}/whole_file.cpp ${RULIVANE_PROFILE_DIR}/whole_file.h
        ${root}/win16/journal.cpp ${root}/win16/journal.h)
    target_include_directories(${name} PUBLIC ${root})
    target_compile_definitions(${name} PUBLIC WIN16_LINKS_PROFILE)
endfunction()
