target_sources(ZELGuiApplication PRIVATE
  include/zel/PreferencesIF.h
  src/preferences/PreferencesIF.cpp
)
