# The profile (INI) files: reading, writing and the whole-file writer under
# them. Plain C++ and POSIX, no Qt: the program, the renderer and the fuzz
# target link the same sources. rulivane_profile_library(<name> <journal>)
# defines the library under that name over the given journal library (the
# fuzz build makes its own, instrumented copy of both).
set(RULIVANE_PROFILE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(rulivane_profile_library name journal)
    get_filename_component(root ${RULIVANE_PROFILE_DIR}/../.. ABSOLUTE)
    set(dir ${RULIVANE_PROFILE_DIR})
    add_library(${name} STATIC
        ${dir}/profile_fd.h
        ${dir}/profile_file.h ${dir}/profile_file_read.cpp ${dir}/profile_pending.cpp
        ${dir}/profile_number.h ${dir}/profile_number.cpp
        ${dir}/profile_path.cpp
        ${dir}/profile_read.cpp
        ${dir}/profile_text.h ${dir}/profile_text.cpp
        ${dir}/profile_write.cpp
        ${dir}/settings_path.h
        ${dir}/whole_file.h ${dir}/whole_file.cpp ${dir}/whole_file_parts.h
        ${dir}/whole_file_path.cpp ${dir}/whole_file_stream.cpp ${dir}/whole_file_watch.cpp)
    target_include_directories(${name} PUBLIC ${root})
    target_compile_definitions(${name} PUBLIC WIN16_LINKS_profile)
    target_link_libraries(${name} PUBLIC ${journal})
endfunction()
