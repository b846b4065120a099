# The longest tests, in seconds as they ran on 2 cores. ctest starts the
# costliest first when it runs tests side by side; a build with no record
# of earlier runs (a fresh CI clone) would otherwise start them in the
# order they are defined, which puts the display roads last and leaves the
# suite waiting on one of them at its end. ctest's own record of the last
# run replaces these figures once there is one.
set(AMBREL_TEST_COSTS
  ui_tour 300 ui_dataobj_road 246 app_batchprogram 158 app_commandfamilies 80 app_document 67
  ui_import_special_road 155 ui_screen_features_road 142 ui_data_sheets_road 134
  ui_funclib_road 130 app_tableimport 122 ui_settings_road 120 platform_graphics 94
  ui_present_road 93 ui_input_road 87 ui_rows_road 82 app_advancedimport 80
  ui_prefs_templates_road 76 ui_cloud_road 74 ui_variables_road 145 ui_lists_road 73 ui_dblink_road 70 ui_look_road 65
  ui_main_road 62 ui_mini_road 60 ui_widgets_road 310 ui_export_sheets_road 52 ui_path_control_road 40
  platform_spreadsheet 47
  platform_formatters 43 ui_launch_gallery_road 40 ui_freehand_road 35 ui_guide_road 60 ui_guide_figures_road 70 ui_splits_road 30
  ui_copy_export_road 60 ui_keyboard_road 60 ui_data_object_road 20 ui_two_copies_road 30 ui_autosave_road 40)

# Gives the tests of the calling directory their costs.
function(ambrel_test_costs)
  set(costs ${AMBREL_TEST_COSTS})
  while(costs)
    list(POP_FRONT costs name seconds)
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES COST ${seconds})
    endif()
  endwhile()
endfunction()
