target_sources(ZELGuiApplication PRIVATE
  include/zel/PreferencesDialogBase.h
  include/zel/RemoteDirGroup.h
  include/zel/RemoteServerEditor.h
  include/zel/UnitsSelectionEditor.h
  src/preferences/OptionStyles.cpp
  src/preferences/OptionStyles.h
  src/preferences/PreferenceKeys.h
  src/preferences/PreferencesDialogBase.cpp
  src/preferences/PreferencesDialogPages.cpp
  src/preferences/RemoteDirGroup.cpp
  src/preferences/RemoteHostUse.cpp
  src/preferences/RemoteHostUse.h
  src/preferences/RemoteServerEditor.cpp
  src/preferences/UnitsSelectionEditor.cpp
)
