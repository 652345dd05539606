target_sources(ZELGuiApplication PRIVATE
  include/zel/KSLObjectWidget.h
  include/zel/KSLObjectEditor.h
  include/zel/KSLBranchEditor.h
  include/zel/ObjectEditControllerBase.h
  include/zel/PrintEditor.h
  include/zel/FullNameValidator.h
  src/editors/KSLObjectWidget.cpp
  src/editors/KSLObjectEditor.cpp
  src/editors/KSLBranchEditor.cpp
  src/editors/ObjectEditControllerBase.cpp
  src/editors/ObjectKeys.cpp
  src/editors/ObjectKeys.h
  src/editors/PrintEditor.cpp
  src/editors/FullNameValidator.cpp
  src/editors/StopPicking.h
)
