# Screen scripts: each file in scripts/ is played by the player itself, headless, on the built
# packs, with a data folder emptied before every run (a first start: battery 100, level 0).
# The script fails (exit code 3) when a tapped object is missing or an expect-saved does not
# hold.
#
# Included from CMakeLists.txt to register the tests; run with -P by each test to play one
# script (PLAYER, SCRIPT, DATA_DIR, ASSETS given with -D).
if(CMAKE_SCRIPT_MODE_FILE)
    file(REMOVE_RECURSE "${DATA_DIR}")
    file(MAKE_DIRECTORY "${DATA_DIR}")
    execute_process(COMMAND "${PLAYER}" --headless --assets "${ASSETS}"
                            --data-dir "${DATA_DIR}" --script "${SCRIPT}"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${SCRIPT}: the player ended with ${rc}")
    endif()
    return()
endif()

if(TARGET tessaly)
    file(GLOB screen_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.txt)
    foreach(script ${screen_scripts})
        get_filename_component(stem ${script} NAME_WE)
        add_test(NAME screen_script_${stem}
                 COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:tessaly> -DSCRIPT=${script}
                         -DASSETS=${CMAKE_BINARY_DIR}/assets
                         -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/script-data/${stem}
                         -P ${CMAKE_CURRENT_LIST_FILE})
    endforeach()
endif()
