# The longest tests, in seconds as they ran on 2 cores in the sanitizer
# suite (the package test in the plain one; the display roads, most of which
# run in the plain suite only, order that suite as well). ctest starts the costliest
# first when it runs tests side by side; a build with no record of earlier
# runs (a fresh CI clone) would otherwise start them in the order they are
# defined, which puts the display roads last and leaves the suite waiting
# on one of them at its end: a road left out of this list is such a road.
# ctest's own record of the last run replaces these figures once there is
# one.
set(AMBREL_TEST_COSTS
  ui_tour 380 ui_widgets_road 345 ui_dataobj_road 263 ui_settings_road 255 ui_input_road 193
  ui_screen_features_road 181 ui_variables_road 178 app_document 166 ui_import_special_road 164 ui_lists_road 235
  ui_data_sheets_road 161 app_tableimport 136 ui_funclib_road 129 app_batchprogram 140 ui_present_road 124
  ui_rows_road 114 ui_prefs_templates_road 100 platform_graphics 93 ui_freehand_road 90 app_graphcommands_lineplot 90
  ui_guide_figures_road 86 ui_path_control_road 80 ui_cloud_road 80 ui_look_road 79 ui_main_road 78
  ui_guide_road 77 ui_export_sheets_road 77 ui_dblink_road 77 ui_groups_road 75 app_graphcommands_scalarfield 71
  ui_copy_export_road 70 ui_keyboard_road 62 app_advancedimport 58 ui_mini_road 48 shared_expression 47
  ui_paste_road 46 app_graphcommands_pivot 39 ui_splits_road 37 platform_spreadsheet 37 app_datatable 31
  many_batch_jobs 29 debian_package 29 ui_launch_gallery_road 28 connector_tool 28 app_streaming 28 app_columns 27
  platform_formatters 26 shared_vqgl 25 platform_propertylist 25 ui_open_alert_road 21 ui_data_object_road 21
  shared_plot1d 21 app_tableexport 21 app_columnpreview 20 ui_help_road 19
  app_commandfamilies 120 app_commandfamilies_part1 160 app_commandfamilies_part2 120 ui_two_copies_road 30 ui_autosave_road 125 ui_kinds_road 40 ui_table_menus_road 55
  ui_import_alert_road 65 ui_fit_movie_road 90 ui_small_windows_road 70 ui_command_kinds_road 85
  ui_linked_groups_road 40 ui_json_paths_road 40 ui_focus_road 50
  ui_image_crop_road 50 ui_crop_road 40 ui_reopen_road 40 ui_fields_road 90 ui_strip_road 60 ui_row_menus_road 40
  ui_import_portion_road 45 ui_data_store_road 60 ui_popups_road 45 ui_desktop_texts_road 45
  ui_views_road 50 ui_mapping_road 115 ui_graph_actions_road 110 ui_segments_road 45
  ui_inputs_road 70 ui_window_road 75 ui_journal_road 60
  ui_axis_rows_road 45
  ui_scroll_road 45
  ui_pictures_road 70
  ui_panels_data_road 150
  ui_boxstats_road 60
  ui_follow_road 70
  ui_template_menus_road 40
  ui_data_store_columns_road 55
  ui_style_steppers_road 25
  ui_settings_rows_road 70
  ui_panels_parts_road 105
  ui_panels_marks_road 135
  ui_note_road 210
  ui_note_pictures_road 110
  ui_custom_legend_road 105
  ui_field_legend_axis_road 140
  ui_menus_more_road 35
  ui_sections_road 30
  ui_ndfit_panel_road 42
  ui_panel_mends_road 60
  ui_plots_rows_road 80
  ui_plot_icon_road 30
  ui_outside_data_road 55
  ui_misc_mends_road 60
  ui_outside_kinds_road 90
  ui_kinds_choices_road 260
  ui_plot_title_road 30
  ui_legends_apart_road 25)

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
