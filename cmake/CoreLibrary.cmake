# cvcore: the widget-free core (file formats, geometry and layout, the design tables, neighbour
# navigation, the appointments' date and display rules, pictures drawn or held without a widget, the
# key table, every *Rules file). It compiles on Qt's Core and Gui only, so a widget include in one of
# these files fails to build; besides Qt it may call only the platform's widget-free services
# (cvplatformbase, platform/CMakeLists.txt), which the program and the library reach in
# libcvplatform.so. The files stay in their area's folder; cv_sources leaves them out of the folder
# libraries, which link cvcore instead.
set(CV_CORE_SRC
  shared/Bounds.h
  shared/CoordinatesLibrary.cpp shared/CoordinatesLibrary.h
  shared/DataFolderPaths.cpp shared/DataFolderPaths.h
  shared/DesignGeometry.cpp shared/DesignGeometry.h
  shared/FileOperations.cpp shared/FileOperations.h
  shared/GeneralHelperLibrary.cpp shared/GeneralHelperLibrary.h
  shared/LoadSaveCalendar.cpp shared/LoadSaveCalendar.h
  shared/LoadSaveColumn.cpp shared/LoadSaveColumn.h
  shared/LoadSavePlugins.cpp shared/LoadSavePlugins.h
  shared/LoadSaveReminder.cpp shared/LoadSaveReminder.h
  shared/LoadSaveState.h
  shared/LoadSaveUser.cpp shared/LoadSaveUser.h
  shared/MakerAddresses.h
  shared/PageDesigns.cpp shared/PageDesigns.h
  shared/PageLayoutRecord.h
  shared/PluginStart.cpp shared/PluginStart.h
  shared/ReminderDataRecord.h
  shared/ReminderDates.cpp shared/ReminderDates.h
  shared/ReminderRecordTexts.cpp shared/ReminderRecordTexts.h
  shared/SettingsLines.h
  shared/SkinFolder.cpp shared/SkinFolder.h
  shared/ToolBarSigns.h
  shared/XMLHelperLibrary.cpp shared/XMLHelperLibrary.h
  shared/ZoomHelper.cpp shared/ZoomHelper.h
  library/AppointmentDates.cpp library/AppointmentDates.h
  library/CongruencySRC.cpp library/CongruencySRC.h
  library/DesignThumbnails.cpp library/DesignThumbnails.h
  library/DialogArtwork.cpp library/DialogArtwork.h
  library/DroppedFiles.cpp library/DroppedFiles.h
  library/PrintPreviewContent.cpp library/PrintPreviewContent.h
  program/appointments/ReminderAlarmTexts.cpp program/appointments/ReminderAlarmTexts.h
  program/appointments/ReminderDataFile.cpp program/appointments/ReminderDataFile.h
  program/appointments/ReminderEntry.cpp program/appointments/ReminderEntry.h
  program/categories/CategoryColors.cpp program/categories/CategoryColors.h
  program/categories/CategoryContent.cpp program/categories/CategoryContent.h
  program/categories/CategoryFileLines.h
  program/categories/CategoryFileReader.cpp program/categories/CategoryFileReader.h
  program/categories/CategoryFileWriter.cpp program/categories/CategoryFileWriter.h
  program/categories/CategorySaveFile.cpp program/categories/CategorySaveFile.h
  program/categories/LockOwner.cpp program/categories/LockOwner.h
  program/categories/OldCategoryFile.cpp program/categories/OldCategoryFile.h
  program/categories/OldDatabaseFiles.cpp program/categories/OldDatabaseFiles.h
  program/categories/SaveErrorFlag.h
  program/categories/SearchMatcher.cpp program/categories/SearchMatcher.h
  program/categories/SearchPrescan.cpp program/categories/SearchPrescan.h
  program/mainwindow/KeyTable.cpp program/mainwindow/KeyTable.h
  program/pages/DesignTables.cpp program/pages/DesignTables.h
  program/pages/FrameZones.cpp program/pages/FrameZones.h
  program/pages/FreeformGeometry.cpp program/pages/FreeformGeometry.h
  program/pages/FreeformPictures.cpp program/pages/FreeformPictures.h
  program/pages/PageTable.cpp program/pages/PageTable.h
  program/shell/CategoryMoveRecord.cpp program/shell/CategoryMoveRecord.h
  program/shell/CategoryMoveTransaction.cpp program/shell/CategoryMoveTransaction.h
  program/shell/CategoryPlaces.cpp program/shell/CategoryPlaces.h
  program/shell/CompactPixmap.cpp program/shell/CompactPixmap.h
  program/shell/DeferredIcon.cpp program/shell/DeferredIcon.h
  program/shell/InterruptedMoves.cpp program/shell/InterruptedMoves.h
  program/shell/PendingMoveNames.cpp program/shell/PendingMoveNames.h
  program/shell/PictureStrip.cpp program/shell/PictureStrip.h
  program/shell/ToolBarIcons.cpp program/shell/ToolBarIcons.h
  program/shell/Trace.cpp program/shell/Trace.h
  program/shell/WindowOutline.cpp program/shell/WindowOutline.h)
list(TRANSFORM CV_CORE_SRC PREPEND ${CMAKE_SOURCE_DIR}/)
# Every *Rules file is core by its name, so a new one cannot hold a widget. KeyRules.cpp is not
# such a file: it is the main window's own key table.
set(_rules)
foreach(folder shared library program)
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*Rules.cpp ${CMAKE_SOURCE_DIR}/${folder}/*Rules.h)
  list(APPEND _rules ${_found})
endforeach()
list(FILTER _rules EXCLUDE REGEX "/program/mainwindow/KeyRules\\.cpp$")
list(APPEND CV_CORE_SRC ${_rules})

# <QtWidgets/...> resolves through Qt's include root, which Core and Gui bring along. Every widget header
# includes <QtWidgets/qtwidgetsglobal.h>; a widget-free library (the core, the RTF engine, the platform's
# widget-free services) finds this stand-in first, which refuses to build.
function(cv_refuse_widgets target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/corecheck)
endfunction()

add_library(cvcore STATIC ${CV_CORE_SRC})
target_include_directories(cvcore PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_SOURCE_DIR}/program)
cv_refuse_widgets(cvcore)
target_link_libraries(cvcore PUBLIC Qt6::Core Qt6::Gui INTERFACE $<LINK_ONLY:cvplatform>)

# Every header of the core and of the RTF engine (platform/rtf, built in platform/CMakeLists.txt) compiled
# by itself under the same include rules, also those that no unit includes.
file(GLOB _rtf_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/rtf/*.h)
set(_header_units)
foreach(header ${CV_CORE_SRC} ${_rtf_headers})
  if(header MATCHES "\\.h$")
    file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${_name} _unit)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/corecheck/${_unit}.cpp CONTENT "#include \"${_name}\"\n")
    list(APPEND _header_units ${CMAKE_BINARY_DIR}/corecheck/${_unit}.cpp)
  endif()
endforeach()
add_library(cvcoreheaders OBJECT ${_header_units})
target_include_directories(cvcoreheaders PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/program)
cv_refuse_widgets(cvcoreheaders)
target_link_libraries(cvcoreheaders PRIVATE Qt6::Core Qt6::Gui)
set_target_properties(cvcoreheaders PROPERTIES AUTOMOC OFF)

# The include paths above refuse <QWidget> and <QtWidgets/QWidget>, but not a call into
# cvplatform (whose headers may be widget-free). Linking the whole core, the RTF engine and the
# platform's widget-free services (platform/CMakeLists.txt) on their own with --no-undefined refuses
# both: anything they call must come from Qt Core or Gui.
add_library(cvcorecheck SHARED $<TARGET_OBJECTS:cvcore> $<TARGET_OBJECTS:cvrtf> $<TARGET_OBJECTS:cvplatformbase>
  $<TARGET_OBJECTS:cvcoreheaders>)
target_link_libraries(cvcorecheck PRIVATE Qt6::Core Qt6::Gui)
target_link_options(cvcorecheck PRIVATE -Wl,--no-undefined)
set_target_properties(cvcorecheck PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
