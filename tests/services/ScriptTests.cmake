# The rewarded video played by the player itself, from a saved empty battery. The desktop
# advertisement network needs only some id set; it shows its own countdown video.
set(ad_data ${CMAKE_CURRENT_BINARY_DIR}/script-data/ad_pays_60)
add_test(NAME services_script_ad_pays_60_fresh
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/scripts/empty-battery
                 ${ad_data})
add_test(NAME services_script_ad_pays_60_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${ad_data})
set_tests_properties(services_script_ad_pays_60_clean PROPERTIES FIXTURES_SETUP ad_clean)
set_tests_properties(services_script_ad_pays_60_fresh PROPERTIES FIXTURES_SETUP ad_data
                     FIXTURES_REQUIRED ad_clean)
add_test(NAME services_script_ad_pays_60
         COMMAND tessaly --headless --assets ${CMAKE_BINARY_DIR}/assets --data-dir ${ad_data}
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/ad_pays_60.txt)
set_tests_properties(services_script_ad_pays_60 PROPERTIES FIXTURES_REQUIRED ad_data TIMEOUT 600
                     ENVIRONMENT "TESSALY_AdMobID=desktop;TESSALY_AdMobRewardID=desktop")
