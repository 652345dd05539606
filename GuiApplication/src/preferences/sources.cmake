target_sources(ZELGuiApplication PRIVATE
  include/zel/IsUpdateUnitsToPreferred.h
  include/zel/PreferencesIF.h
  include/zel/RemoteDirGroup.h
  include/zel/RemoteServerEditor.h
  include/zel/UnitsSelectionEditor.h
  src/preferences/IsUpdateUnitsToPreferred.cpp
  src/preferences/PreferencesIF.cpp
  src/preferences/RemoteDirGroup.cpp
  src/preferences/RemoteServerEditor.cpp
  src/preferences/UnitsSelectionEditor.cpp
)
