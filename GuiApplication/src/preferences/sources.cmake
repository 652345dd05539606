target_sources(ZELGuiApplication PRIVATE
  include/zel/IsUpdateUnitsToPreferred.h
  include/zel/PreferencesIF.h
  src/preferences/IsUpdateUnitsToPreferred.cpp
  src/preferences/PreferencesIF.cpp
)
