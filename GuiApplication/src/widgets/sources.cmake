target_sources(ZELGuiApplication PRIVATE
  include/zel/AbsolutePathInfo.h
  include/zel/AdjustedMenuToolButton.h
  include/zel/AdjustedMenuPushButton.h
  include/zel/DynamicToolTip.h
  include/zel/DynamicToolTipSource.h
  include/zel/NamedToolButton.h
  include/zel/RecentFileList.h
  src/widgets/WindowsVersion.h
  src/widgets/WindowsVersion.cpp
  src/widgets/AbsolutePathInfo.cpp
  src/widgets/AdjustedMenuToolButton.cpp
  src/widgets/AdjustedMenuPushButton.cpp
  src/widgets/DynamicToolTip.cpp
  src/widgets/NamedToolButton.cpp
  src/widgets/RecentFileList.cpp
)
