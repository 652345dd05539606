target_sources(ZELGuiApplication PRIVATE
  include/zel/NameTypeDialog.h
  src/dialogs/NameTypeDialog.cpp
  include/zel/ZELMessageDialog.h
  include/zel/ZELMessageBox.h
  include/zel/DebugErrorDialog.h
  include/zel/SimpleHelpLinkedDialog.h
  include/zel/BrowserDialog.h
  src/dialogs/ZELMessageDialog.cpp
  src/dialogs/ZELMessageBox.cpp
  src/dialogs/DebugErrorDialog.cpp
  src/dialogs/MessageBoxPresenter.cpp
  src/dialogs/SimpleHelpLinkedDialog.cpp
  src/dialogs/BrowserDialog.cpp
  include/zel/FullNameValidator.h
  src/dialogs/FullNameValidator.cpp
)
