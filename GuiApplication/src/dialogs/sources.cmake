target_sources(ZELGuiApplication PRIVATE
  include/zel/HelpLink.h
  include/zel/SimpleHelpLinkedDialog.h
  include/zel/BrowserDialog.h
  include/zel/DialogWindow.h
  src/dialogs/HelpLink.cpp
  src/dialogs/HelpRequest.h
  src/dialogs/HelpRequest.cpp
  src/dialogs/SimpleHelpLinkedDialog.cpp
  src/dialogs/BrowserDialog.cpp
  src/dialogs/DialogWindow.cpp
)
