target_sources(ZELGuiApplication PRIVATE
  include/zel/Pattern.h
  include/zel/StateManager.h
  include/zel/KSLTreeItem.h
  include/zel/KSLObjectTree.h
  include/zel/TreeSelectionSentry.h
  include/zel/EITreeAndLeafModel.h
  src/trees/Pattern.cpp
  src/trees/StateManager.cpp
  src/trees/KSLTreeItem.cpp
  src/trees/KSLTreeItemDelegate.h
  src/trees/KSLTreeItemDelegate.cpp
  src/trees/KSLObjectTree.cpp
  src/trees/KSLObjectTreeEvents.cpp
  src/trees/TreeSelectionSentry.cpp
  src/trees/EITreeAndLeafModel.cpp
)
