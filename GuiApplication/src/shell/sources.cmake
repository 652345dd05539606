target_sources(ZELGuiApplication PRIVATE
  include/zel/QTApplication.h
  include/zel/AppWindowBase.h
  include/zel/ConfigStoreBase.h
  include/zel/ProgressBarCustomisation.h
  include/zel/ProgressWgt.h
  src/shell/QTApplication.cpp
  src/shell/AppWindowBase.cpp
  src/shell/ConfigStoreBase.cpp
  src/shell/ProgressWgt.cpp
  src/shell/SplashScreen.h
  src/shell/SplashScreen.cpp
  src/shell/AppWindowHost.cpp
  include/zel/ZELHolvaneInterface.h
  src/shell/ZELHolvaneInterface.cpp
  include/zel/MainWindowEmbedder.h
  src/shell/MainWindowEmbedder.cpp
)
