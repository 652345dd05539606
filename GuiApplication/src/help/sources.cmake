target_sources(ZELGuiApplication PRIVATE
  include/zel/JavaHelpServer.h
  src/help/JavaHelpServer.cpp
  src/help/HelpServerPort.h
  src/help/HelpServerPort.cpp
  src/help/HelpServerProcess.h
  src/help/HelpServerProcess.cpp
)
